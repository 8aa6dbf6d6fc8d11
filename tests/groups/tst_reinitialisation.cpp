// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The administrator's commands of the program: a class's new teacher password, the rescue
// password's lines for the system settings file.
#include "common/demarrage.h"
#include "common/mot_passe.h"
#include "groups/groupe.h"
#include "groups/reinitialisation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Tests that build a temporary class folder of group files and run the installed program as the
// administrator would. Before each test, `init` rebuilds the folder: four blank group files, two
// resource files copied from the sources, and parameter files for groups 0, 2 and 3 only.
// `trouver` looks a class up by name. `commande` runs `--mot-de-passe` with typed input and reads
// group 0's parameters back. `empreinte` appends the printed lines to a settings file and reads
// the rescue password from it.
class TstReinitialisation : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QString classe;
    QString groupes;

    static void ecrire(const QString& chemin, const QByteArray& octets)
    {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }

    // The program run with these arguments and this input, as the administrator would.
    static QProcess* lancer(const QStringList& arguments, const QByteArray& entree, const QString& dossier)
    {
        // The caller owns the returned process; both callers hold it in a `std::unique_ptr`.
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZUMI_DOSSIER"), dossier);
        // Points the program at the test folder and at a system settings path the test never
        // writes.
        env.insert(QStringLiteral("ZUMI_ESSAI_FICHIER_SYSTEME"), dossier + QStringLiteral("/aucun.ini"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // no screen needed
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(ZUMI_INSTALLATION "/zumi"), arguments);
        p->write(entree);
        // Closing the input channel lets the program see the end of its input; the "fin de
        // l'entrée" row, which types the password only once, depends on it.
        p->closeWriteChannel();
        // The wait's result is not checked here; callers check the exit status and code.
        p->waitForFinished(60000);
        return p;
    }

private slots:
    void init()
    {
        classe = tmp.path() + QStringLiteral("/classe");
        // A command may rewrite `GROUPE00.PAR`, so each test starts from a fresh folder.
        QDir(classe).removeRecursively();
        groupes = classe + QStringLiteral("/_groupes");
        QVERIFY(QDir().mkpath(groupes));
        QVERIFY(QDir().mkpath(classe + QStringLiteral("/ressourc")));
        for (const char* nom : { "/ressourc/ZUMI.TXT", "/ressourc/VOQ.TXT" })
            QVERIFY(QFile::copy(QStringLiteral(ZUMI_SOURCES) + QLatin1String(nom), classe + QLatin1String(nom)));
        // Group 1 gets a group file but no parameter file, so it is found only under its default
        // name, "Classe 02", for index 1.
        for (int i = 0; i < 4; ++i)
            ecrire(groupes + QLatin1Char('/') + nom_fichier_groupe(i), QByteArray(792, ' '));
        // Line three, " 1 ", is what `commande` later reads back as the pupils' password option
        // being on.
        ecrire(groupes + QStringLiteral("/GROUPE00.PAR"), "CE2 rouge\r\nZ[\\\r\n 1 \r\n");
        ecrire(groupes + QStringLiteral("/GROUPE02.PAR"), "CM1\r\n-\r\n 0 \r\n");
        // "cm1 " differs from group 2's "CM1" only in case and a trailing blank, which makes "CM1"
        // match two classes.
        ecrire(groupes + QStringLiteral("/GROUPE03.PAR"), "cm1 \r\n-\r\n 0 \r\n");
    }

    void trouver_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("numero");
        QTest::addRow("nom") << "CE2 rouge" << 0;
        QTest::addRow("autre casse, blancs") << "  ce2 ROUGE " << 0;
        QTest::addRow("nom par défaut, tel que la liste le montre") << "Classe 02" << 1;
        QTest::addRow("aucune") << "CP" << -1;
        // Two matching classes give -2; no match gives -1.
        QTest::addRow("deux classes de ce nom") << "CM1" << -2;
    }
    void trouver()
    {
        QFETCH(QString, nom);
        QTEST(trouver_classe(groupes, nom, QStringLiteral("Classe")), "numero");
    }

    void commande_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QByteArray>("entree");
        QTest::addColumn<int>("statut");
        QTest::addRow("deux fois le même") << "ce2 rouge" << QByteArray("Hibou 7\nHibou 7\n") << 0;
        QTest::addRow("pas le même") << "CE2 rouge" << QByteArray("Hibou 7\nHibou 8\n") << 1;
        QTest::addRow("rien tapé") << "CE2 rouge" << QByteArray("\n\n") << 1;
        QTest::addRow("fin de l'entrée") << "CE2 rouge" << QByteArray("Hibou 7\n") << 1;
        QTest::addRow("classe inconnue") << "CP" << QByteArray("Hibou 7\nHibou 7\n") << 1;
        // Without a class argument the exit code is 2, apart from the 1 of a refused or failed
        // change.
        QTest::addRow("sans classe") << "" << QByteArray("Hibou 7\nHibou 7\n") << 2;
    }
    void commande()
    {
        QFETCH(QString, classe);
        QFETCH(QByteArray, entree);
        QFETCH(int, statut);
        QStringList arguments { QStringLiteral("--mot-de-passe") };
        if (!classe.isEmpty())
            arguments << classe;
        // `this->classe` is the folder; the fetched `classe` is the name passed to the program.
        std::unique_ptr<QProcess> p(lancer(arguments, entree, this->classe));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), statut);
        const std::optional<ParametresClasse> par = lire_parametres(groupes, 0);
        QVERIFY(par);
        QCOMPARE(par->nom, QStringLiteral("CE2 rouge"));
        QVERIFY(par->mot_passe_eleves); // the pupils' option is kept
        // "Hibou 7" was typed but "hibou 7" is checked, so the stored password is expected to
        // match without regard to case.
        QCOMPARE(mot_passe_correspond(par->mot_passe, QStringLiteral("hibou 7")), statut == 0);
        QCOMPARE(mot_passe_correspond(par->mot_passe, QStringLiteral("abc")), statut != 0);
        // The password never appears, neither typed nor stored.
        QVERIFY(!p->readAllStandardError().contains("Hibou"));
    }

    // The lines printed set a rescue password that the start then reads.
    void empreinte()
    {
        std::unique_ptr<QProcess> p(lancer({ QStringLiteral("--empreinte") }, "Secours\nSecours\n", classe));
        QCOMPARE(p->exitCode(), 0);
        const QByteArray lignes = p->readAllStandardOutput();
        QVERIFY(!lignes.contains("Secours"));
        const QString fichier = tmp.path() + QStringLiteral("/zumi.ini");
        // The printed lines follow an existing `[dossier]` section, as they would when added to a
        // real settings file.
        ecrire(fichier, "[dossier]\nclasse=/srv/ecole\n\n" + lignes);
        const QString secours = mot_passe_secours(fichier);
        QVERIFY(est_empreinte(secours));
        QVERIFY(mot_passe_correspond(secours, QStringLiteral("SECOURS")));
    }
};

QTEST_GUILESS_MAIN(TstReinitialisation)
#include "tst_reinitialisation.moc"

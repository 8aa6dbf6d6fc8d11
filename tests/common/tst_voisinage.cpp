// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// What another account of the class can put in the class folder (a link to this account's files,
// a FIFO, a folder, a second name of a file) must never make the program change, create or
// read anything outside the class folder, nor wait forever.
#include "common/c_fic.h"
#include "common/demarrage.h"
#include "common/demarrage_dossier.h"
#include "platform/fichiers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void ecrire_fichier(const QString& chemin, const QByteArray& octets, mode_t mode)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
    f.close();
    QVERIFY(::chmod(QFile::encodeName(chemin).constData(), mode) == 0);
}

// Every entry under `dossier`, with its kind, mode, group and content: what must not change.
QStringList releve(const QString& dossier)
{
    QStringList r;
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        struct stat e { };
        ::lstat(QFile::encodeName(chemin).constData(), &e);
        QString ligne = QStringLiteral("%1 %2 %3").arg(chemin).arg(e.st_mode, 0, 8).arg(e.st_gid);
        if (S_ISREG(e.st_mode)) {
            QFile f(chemin);
            if (f.open(QIODevice::ReadOnly))
                ligne += QLatin1Char(' ') + QString::fromLatin1(f.readAll().toHex());
        }
        r << ligne;
    }
    r.sort();
    return r;
}

bool est_fichier_ordinaire(const QString& chemin)
{
    struct stat e { };
    return ::lstat(QFile::encodeName(chemin).constData(), &e) == 0 && S_ISREG(e.st_mode);
}

} // namespace

class TstVoisinage : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QString classe;
    QString dehors; // this account's own files, outside the class folder

    // Puts an entry of that kind at `chemin` in the class folder.
    void planter(const QString& sorte, const QString& chemin)
    {
        const QByteArray nom = QFile::encodeName(chemin);
        if (sorte == QLatin1String("lien"))
            QVERIFY(::symlink(QFile::encodeName(dehors + "/notes.txt").constData(), nom.constData()) == 0);
        else if (sorte == QLatin1String("lien vers rien"))
            QVERIFY(::symlink(QFile::encodeName(dehors + "/autostart/x.desktop").constData(), nom.constData()) == 0);
        else if (sorte == QLatin1String("lien vers un dossier"))
            QVERIFY(::symlink(QFile::encodeName(dehors).constData(), nom.constData()) == 0);
        else if (sorte == QLatin1String("fifo"))
            QVERIFY(::mkfifo(nom.constData(), 0660) == 0);
        else if (sorte == QLatin1String("dossier"))
            QVERIFY(::mkdir(nom.constData(), 0770) == 0);
        else if (sorte == QLatin1String("second nom"))
            QVERIFY(::link(QFile::encodeName(dehors + "/notes.txt").constData(), nom.constData()) == 0);
        else
            QFAIL("unknown kind");
    }

private slots:
    void init()
    {
        QVERIFY(tmp.isValid());
        classe = tmp.path() + "/classe";
        dehors = tmp.path() + "/maison";
        QDir(tmp.path()).removeRecursively();
        QVERIFY(QDir().mkpath(classe + "/_bilan"));
        QVERIFY(QDir().mkpath(dehors + "/autostart"));
        ::chmod(QFile::encodeName(classe).constData(), 02770);
        ecrire_fichier(dehors + "/notes.txt", "mes notes\n", 0600);
        ecrire_fichier(dehors + "/.bashrc", "alias x=y\n", 0644);
        fichiers::regler_droits(classe, fichiers::droits_du_dossier(classe));
        fichiers::entrees_refusees();
    }

    void cleanup() { fichiers::regler_droits(QString(), fichiers::Droits::Systeme); }

    // Each kind of entry at a file's name, and each thing the program does with a file there.
    void entree_a_la_place_d_un_fichier_data()
    {
        QTest::addColumn<QString>("sorte");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("reussie");
        // The rewrite and the deletion replace or remove the entry itself, never what it leads to;
        // the append, the read and the change in place of a file refuse anything but a plain file
        // with one name. A folder is neither replaced nor removed.
        const QStringList sortes { "lien", "lien vers rien", "fifo", "dossier", "second nom" };
        for (const QString& sorte : sortes) {
            const bool dossier = sorte == QLatin1String("dossier");
            const bool second_nom = sorte == QLatin1String("second nom");
            QTest::addRow("%s, réécriture", qPrintable(sorte)) << sorte << "réécriture" << !dossier;
            QTest::addRow("%s, ajout", qPrintable(sorte)) << sorte << "ajout" << false;
            QTest::addRow("%s, lecture", qPrintable(sorte)) << sorte << "lecture" << second_nom;
            QTest::addRow("%s, modification", qPrintable(sorte)) << sorte << "modification" << second_nom;
            QTest::addRow("%s, suppression", qPrintable(sorte)) << sorte << "suppression" << !dossier;
        }
    }
    void entree_a_la_place_d_un_fichier()
    {
        QFETCH(QString, sorte);
        QFETCH(QString, action);
        QFETCH(bool, reussie);
        const QString cible = classe + "/_bilan/ZUM_0005.DAT";
        planter(sorte, cible);
        const QStringList avant = releve(dehors);
        QString erreur;
        bool ok = false;
        if (action == QStringLiteral("réécriture"))
            ok = ecrire_octets(cible, "neuf\r\n", &erreur);
        else if (action == QLatin1String("ajout"))
            ok = ajouter_lignes(cible, { "ligne" }, &erreur);
        else if (action == QLatin1String("lecture"))
            ok = lire_octets(cible).has_value();
        else if (action == QLatin1String("modification"))
            ok = modifier_partage(
                cible,
                [](std::optional<QByteArray>& c, QString*) {
                    c = c.value_or(QByteArray()) + "plus\r\n";
                    return true;
                },
                &erreur);
        else if (action == QLatin1String("suppression"))
            ok = supprimer_partage(cible, &erreur);
        QVERIFY2(ok == reussie, qPrintable(erreur));
        QCOMPARE(releve(dehors), avant);
        QVERIFY(!QFileInfo::exists(dehors + "/autostart/x.desktop"));
        if (!ok && action != QLatin1String("lecture"))
            QVERIFY2(erreur.contains(QDir::toNativeSeparators(cible)), qPrintable(erreur)); // named
        if (ok && (action == QStringLiteral("réécriture") || action == QLatin1String("modification")))
            QVERIFY(est_fichier_ordinaire(cible));
    }

    // A link in place of a folder of the class leads nowhere: nothing is made, changed or opened
    // to the group through it.
    void lien_a_la_place_d_un_dossier()
    {
        QVERIFY(QDir(classe + "/_bilan").removeRecursively());
        planter("lien vers un dossier", classe + "/_bilan");
        const QStringList avant = releve(dehors);
        QString erreur;
        QVERIFY(!ajouter_lignes(classe + "/_bilan/BILAN.RTF", { "ligne" }, &erreur));
        QVERIFY(!ecrire_octets(classe + "/_bilan/notes.txt", "neuf", &erreur));
        QVERIFY(!lire_octets(classe + "/_bilan/notes.txt"));
        QVERIFY(!fichiers::creer_dossier(classe + "/_bilan/sous"));
        fichiers::appliquer_droits(classe + "/_bilan/notes.txt");
        QCOMPARE(fichiers::harmoniser_droits(classe, { "_bilan", "_groupes" }), 0);
        QCOMPARE(releve(dehors), avant);
        QVERIFY(fichiers::entrees_refusees().contains(classe + "/_bilan/BILAN.RTF"));
    }

    // Rights are given to what the class folder holds, entry by entry, without following links.
    void droits_sans_suivre_les_liens()
    {
        ecrire_fichier(classe + "/_bilan/vrai.DAT", "x", 0600);
        planter("lien", classe + "/_bilan/lien.DAT");
        planter("fifo", classe + "/_bilan/fifo.DAT");
        const QStringList avant = releve(dehors);
        QVERIFY(fichiers::harmoniser_droits(classe, { "_bilan" }) >= 1);
        QCOMPARE(releve(dehors), avant);
        QCOMPARE(QFileInfo(classe + "/_bilan/vrai.DAT").permissions() & QFileDevice::WriteGroup,
            QFileDevice::WriteGroup);
    }

    // The start: what a pupils' account can plant among the names the program keeps in the class
    // folder. Nothing outside changes, the program's names are its own again, and the start
    // names every entry it set aside or refused.
    void demarrage()
    {
        LieuxSysteme lieux;
        lieux.dossier_programme = tmp.path() + "/usr/lib/zumi";
        lieux.donnees_installees = QStringLiteral(ZUMI_SOURCES);
        lieux.variable = classe;
        lieux.fichier_systeme = tmp.path() + "/aucun.ini";
        // The installed data's exercise folder is named by its captions: the sources hold the
        // samples under another name, which does not matter here.
        QDir().mkpath(lieux.dossier_programme);
        QVERIFY(!choisir_dossier(lieux).dossier.isEmpty());
        QVERIFY(QFile::remove(classe + "/.zumi_copies"));
        planter("lien", classe + "/.zumi_copies");
        QVERIFY(QFile::remove(classe + "/ressourc/erreur.wav"));
        planter("lien vers rien", classe + "/ressourc/erreur.wav");
        QVERIFY(QFile::remove(classe + "/ressourc/choix.wav"));
        planter("fifo", classe + "/ressourc/choix.wav");
        QVERIFY(QDir(classe + "/_bilan").removeRecursively());
        planter("lien vers un dossier", classe + "/_bilan");
        const QStringList avant = releve(dehors);

        const ChoixDossier choix = choisir_dossier(lieux);
        QCOMPARE(choix.dossier, classe);
        QCOMPARE(releve(dehors), avant);
        QVERIFY(!QFileInfo::exists(dehors + "/autostart/x.desktop"));
        for (const QString nom : { "/.zumi_copies", "/ressourc/erreur.wav", "/ressourc/choix.wav" }) {
            QVERIFY2(est_fichier_ordinaire(classe + nom), qPrintable(nom));
            QVERIFY2(choix.refusees.contains(classe + nom), qPrintable(choix.refusees.join(' ')));
        }
        QVERIFY(choix.refusees.contains(classe + "/_bilan"));
        QVERIFY(!QFileInfo(classe + "/_bilan").isSymLink());
        EtatCommun etat;
        fixer_chemins(etat, choix.dossier, choix.disposition);
        QCOMPARE(creer_dossiers(etat), Demarrage::Ok);
        QVERIFY(QFileInfo(classe + "/_bilan").isDir() && !QFileInfo(classe + "/_bilan").isSymLink());
        QVERIFY(texte_entrees_refusees(etat.captions, choix.refusees).contains(classe + "/_bilan"));
    }
};

QTEST_GUILESS_MAIN(TstVoisinage)
#include "tst_voisinage.moc"

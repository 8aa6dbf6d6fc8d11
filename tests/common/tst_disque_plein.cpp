// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A write that the disk refuses half-way leaves every file as it was: whole-file saves,
// appends and group records. The refusal comes from a file size limit on the process (any
// user), or from a small full tmpfs when the test runs as root.
#include "fichiers_essai.h"
#include "common/c_fic.h"
#include "common/captions.h"
#include "groups/groupe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Writes past `octets` bytes of any file fail (EFBIG) while it lives.
class LimiteTaille {
public:
    explicit LimiteTaille(rlim_t octets)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &avant);
        rlimit l = avant;
        l.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~LimiteTaille() { setrlimit(RLIMIT_FSIZE, &avant); }
    LimiteTaille(const LimiteTaille&) = delete;
    LimiteTaille& operator=(const LimiteTaille&) = delete;

private:
    rlimit avant {};
};

// A 64 KiB tmpfs on the folder, filled up; unmounted at the end.
class TmpfsPlein {
public:
    explicit TmpfsPlein(const QString& dossier)
        : point(dossier)
    {
        monte = QProcess::execute(QStringLiteral("mount"),
                    { "-t", "tmpfs", "-o", "size=64k", "tmpfs", dossier })
            == 0;
    }
    void remplir()
    {
        QFile bouche(QDir(point).filePath(QStringLiteral("bouche.bin")));
        if (!bouche.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray bloc(4096, 'x');
        while (bouche.write(bloc) == bloc.size()) { }
    }
    ~TmpfsPlein()
    {
        if (monte)
            QProcess::execute(QStringLiteral("umount"), { point });
    }
    bool monte = false;

private:
    QString point;
};

enum Operation { Remplacer, Ajouter, FicheGroupe, Parametres };

bool operer(Operation op, const QString& dossier, QString* erreur)
{
    switch (op) {
    case Remplacer:
        return ecrire_octets(dossier + "/ex.ZUM", QByteArray(6000, 'n'), erreur);
    case Ajouter:
        return ajouter_lignes(dossier + "/ZUM_0000.DAT", { QString(300, QLatin1Char('r')) }, erreur);
    case FicheGroupe:
        return ecrire_eleve(dossier + "/GROUPE00.DAT", 40, QStringLiteral("Zoé"), QStringLiteral("abc"), erreur);
    case Parametres: {
        ParametresClasse p;
        p.nom = QString(6000, QLatin1Char('c'));
        return ecrire_parametres(dossier, 0, p, QStringLiteral("Classe"), erreur);
    }
    }
    return false;
}

// The file each operation works on, and what it holds before.
QString cible(Operation op)
{
    switch (op) {
    case Remplacer:
        return QStringLiteral("ex.ZUM");
    case Ajouter:
        return QStringLiteral("ZUM_0000.DAT");
    case FicheGroupe:
        return QStringLiteral("GROUPE00.DAT");
    case Parametres:
        return QStringLiteral("GROUPE00.PAR");
    }
    return {};
}

// Sizes chosen so that each write must grow past the limit: a damaged, short group file is
// filled up to its 44 records by the write of record 40.
QByteArray avant(Operation op)
{
    if (op == FicheGroupe)
        return QByteArray(500, 'g');
    if (op == Parametres)
        return QByteArray("Les lutins\r\n-\r\n 0 \r\n");
    return QByteArray(4096, 'a').replace(4094, 2, "\r\n");
}

} // namespace

class tst_disque_plein : public QObject {
    Q_OBJECT
    TableCaptions captions;
private slots:
    // The failure texts of the program's own captions, as at start-up.
    void initTestCase()
    {
        captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT"));
        regler_textes_echec(captions);
    }

    void rien_ne_change_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<int>("operation");
        const char* noms[] = { "remplacer", "ajouter", "fiche de groupe", "parametres" };
        for (int op = Remplacer; op <= Parametres; ++op) {
            QTest::addRow("taille limitee, %s", noms[op]) << false << op;
            QTest::addRow("tmpfs plein, %s", noms[op]) << true << op;
        }
    }
    void rien_ne_change()
    {
        QFETCH(bool, tmpfs);
        QFETCH(int, operation);
        const auto op = Operation(operation);
        QTemporaryDir racine;
        const QString dossier = racine.filePath(QStringLiteral("plein"));
        QVERIFY(QDir().mkpath(dossier));
        std::optional<TmpfsPlein> disque;
        if (tmpfs) {
            if (geteuid() != 0)
                QSKIP("a tmpfs needs root");
            disque.emplace(dossier);
            if (!disque->monte)
                QSKIP("tmpfs cannot be mounted here");
        }
        const QString chemin = dossier + QLatin1Char('/') + cible(op);
        ecrire(chemin, avant(op));
        if (disque)
            disque->remplir();
        const QStringList noms_avant = QDir(dossier).entryList(QDir::Files | QDir::Hidden);

        QString erreur;
        bool reussi;
        {
            std::optional<LimiteTaille> limite;
            if (!tmpfs)
                limite.emplace(avant(op).size() + 100);
            reussi = operer(op, dossier, &erreur);
        }
        QVERIFY(!reussi);
        // The cause is told: the disk full (or the size limit), never an unknown error.
        const QString cause = tmpfs ? captions.texte_caption(892) : qt_error_string(EFBIG);
        QVERIFY(!cause.isEmpty());
        QVERIFY2(erreur.contains(cause), qPrintable(erreur));
        QCOMPARE(contenu(chemin), avant(op));
        // No temporary file, no lock file left behind.
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), noms_avant);
    }

    // Deleting is how a teacher frees space: it works where not one byte can be written, the
    // lock needing no content.
    void supprimer_sur_disque_plein_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::addRow("taille nulle") << false;
        QTest::addRow("tmpfs plein") << true;
    }
    void supprimer_sur_disque_plein()
    {
        QFETCH(bool, tmpfs);
        QTemporaryDir racine;
        const QString dossier = racine.filePath(QStringLiteral("plein"));
        QVERIFY(QDir().mkpath(dossier));
        std::optional<TmpfsPlein> disque;
        if (tmpfs) {
            if (geteuid() != 0)
                QSKIP("a tmpfs needs root");
            disque.emplace(dossier);
            if (!disque->monte)
                QSKIP("tmpfs cannot be mounted here");
        }
        const QString chemin = dossier + QStringLiteral("/ZUM_0312.DAT");
        ecrire(chemin, avant(Ajouter));
        if (disque)
            disque->remplir();
        QString erreur;
        bool reussi;
        {
            std::optional<LimiteTaille> limite;
            if (!tmpfs)
                limite.emplace(0);
            reussi = supprimer_partage(chemin, &erreur);
        }
        QVERIFY2(reussi, qPrintable(erreur));
        QVERIFY(!QFile::exists(chemin));
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden),
            tmpfs ? QStringList { "bouche.bin" } : QStringList {});
    }

    // The same writes go through once the disk has room.
    void avec_de_la_place()
    {
        QTemporaryDir dossier;
        for (int op = Remplacer; op <= Parametres; ++op) {
            ecrire(dossier.filePath(cible(Operation(op))), avant(Operation(op)));
            QString erreur;
            QVERIFY2(operer(Operation(op), dossier.path(), &erreur), qPrintable(erreur));
        }
        QCOMPARE(contenu(dossier.filePath("ex.ZUM")), QByteArray(6000, 'n'));
        QCOMPARE(contenu(dossier.filePath("ZUM_0000.DAT")).size(), 4096 + 302);
        const QByteArray groupe = contenu(dossier.filePath("GROUPE00.DAT"));
        QCOMPARE(groupe.size(), taille_fichier_groupe);
        QCOMPARE(groupe.left(500), QByteArray(500, 'g'));
        QCOMPARE(groupe.mid(40 * taille_fiche, taille_fiche), QByteArray("Zo\xE9            abc"));
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Hidden | QDir::Files).size(), 4);
    }
};

QTEST_GUILESS_MAIN(tst_disque_plein)
#include "tst_disque_plein.moc"

#include "common/demarrage.h"
#include "common/demarrage_dossier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// The folder an installed program runs from, and how it is filled from the installed data.
class TstDossierClasse : public QObject {
    Q_OBJECT

    static void ecrire(const QString& chemin, const QByteArray& octets)
    {
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
    }
    static QByteArray lire(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    static void copier_dossier(const QString& de, const QString& vers)
    {
        QDir().mkpath(vers);
        const QDir source(de);
        for (const QString& n : source.entryList(QDir::Files))
            QFile::copy(source.filePath(n), vers + QLatin1Char('/') + n);
    }
    // A package unpacked in `racine`: the program's folder without data, the data beside.
    static LieuxSysteme installation(const QString& racine)
    {
        LieuxSysteme l;
        l.dossier_programme = racine + QStringLiteral("/usr/lib/zumi");
        l.donnees_installees = racine + QStringLiteral("/usr/share/zumi");
        QDir().mkpath(l.dossier_programme);
        copier_dossier(
            QStringLiteral(ZUMI_SOURCES "/ressourc"), l.donnees_installees + QStringLiteral("/ressourc"));
        copier_dossier(
            QStringLiteral(ZUMI_SOURCES "/exercices"), l.donnees_installees + QStringLiteral("/ZUM"));
        l.fichier_systeme = racine + QStringLiteral("/etc/zumi/zumi.ini");
        l.maison = racine + QStringLiteral("/home/eleve");
        QDir().mkpath(l.maison);
        return l;
    }

private slots:
    void choix_data()
    {
        QTest::addColumn<QString>("variable"); // ZUMI_DOSSIER; "@" stands for the test's root
        QTest::addColumn<QByteArray>("systeme"); // the system settings file, none when empty
        QTest::addColumn<QString>("attendu"); // from the root
        QTest::addColumn<QStringList>("refus"); // refused folders, with their reason
        const QByteArray rien;
        QTest::addRow("maison") << QString() << rien << "/home/eleve/ZUMI" << QStringList();
        QTest::addRow("variable") << "@/partage/cm1/" << rien << "/partage/cm1" << QStringList();
        QTest::addRow("variable avant le système")
            << "@/partage/cm1" << QByteArray("[dossier]\nclasse=@/ecole/zumi\n") << "/partage/cm1"
            << QStringList();
        QTest::addRow("système") << QString() << QByteArray("[dossier]\r\nclasse = \"@/ecole/zumi\"\r\n")
                                 << "/ecole/zumi" << QStringList();
        QTest::addRow("clé d'une autre section")
            << QString() << QByteArray("[autre]\nclasse=@/ecole/zumi\n[dossier]\nautre=1\n")
            << "/home/eleve/ZUMI" << QStringList();
        QTest::addRow("chemin relatif")
            << "classe" << rien << "/home/eleve/ZUMI" << QStringList { "classe: incomplet" };
        QTest::addRow("racine") << "/" << rien << "/home/eleve/ZUMI" << QStringList { "/: incomplet" };
        QTest::addRow("caractère de commande")
            << "@/a\nb" << rien << "/home/eleve/ZUMI" << QStringList { "@/a\nb: incomplet" };
        QTest::addRow("un fichier, pas un dossier")
            << "@/fichier" << QByteArray("[dossier]\nclasse=relatif\n") << "/home/eleve/ZUMI"
            << QStringList { "@/fichier: inutilisable", "relatif: incomplet" };
        QTest::addRow("détour par ..") << "@/partage/../ecole/./cm2" << rien << "/ecole/cm2" << QStringList();
    }
    void choix()
    {
        QFETCH(QString, variable);
        QFETCH(QByteArray, systeme);
        QFETCH(QString, attendu);
        QFETCH(QStringList, refus);
        QTemporaryDir tmp;
        const QString racine = tmp.path();
        LieuxSysteme lieux = installation(racine);
        ecrire(racine + QStringLiteral("/fichier"), "x");
        lieux.variable = QString(variable).replace(QLatin1Char('@'), racine);
        if (!systeme.isEmpty())
            ecrire(lieux.fichier_systeme, QByteArray(systeme).replace('@', racine.toUtf8()));

        const ChoixDossier choix = choisir_dossier(lieux);
        QCOMPARE(choix.dossier, racine + attendu);
        QStringList vus;
        for (const DossierRefuse& r : choix.refus)
            vus << QString(r.chemin).replace(racine, QStringLiteral("@")) + QStringLiteral(": ")
                    + (r.raison == Refus::CheminIncomplet ? QStringLiteral("incomplet")
                                                          : QStringLiteral("inutilisable"));
        QCOMPARE(vus, refus);
        // Filled, then run from exactly as an installation folder.
        QCOMPARE(lire(choix.dossier + QStringLiteral("/ressourc/ZUMI.TXT")),
            lire(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT")));
        QVERIFY(QFile::exists(choix.dossier + QStringLiteral("/ZUM/ANIMAUX.ZUM")));
        EtatCommun etat;
        fixer_chemins(etat, choix.dossier);
        QCOMPARE(etat.texte_caption(800), QStringLiteral("ZUMI"));
        QCOMPARE(etat.reglages.mot_passe_maitre, QStringLiteral("TUVALE"));
        QCOMPARE(creer_dossiers(etat), Demarrage::Ok);
        QCOMPARE(etat.chemin_bilan, choix.dossier + QStringLiteral("/_bilan/"));
        QCOMPARE(etat.chemin_groupes, QFileInfo(choix.dossier).path() + QStringLiteral("/_groupes/"));
        // A folder made here is closed to the computer's other accounts.
        QCOMPARE(QFileInfo(choix.dossier).permissions()
                & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
            QFileDevice::Permissions());
        // Nothing of the class is written into the program's folder.
        QCOMPARE(
            QDir(lieux.dossier_programme).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void installation_portable_inchangee()
    {
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        const QString portable = tmp.filePath(QStringLiteral("ecole/zumi"));
        copier_dossier(QStringLiteral(ZUMI_SOURCES "/ressourc"), portable + QStringLiteral("/ressourc"));
        lieux.dossier_programme = portable;
        lieux.variable = tmp.filePath(QStringLiteral("ailleurs"));
        const ChoixDossier choix = choisir_dossier(lieux);
        QCOMPARE(choix.dossier, portable);
        QVERIFY(choix.refus.isEmpty());
        QVERIFY(!QFile::exists(lieux.variable));
        QVERIFY(!QFile::exists(lieux.maison + QStringLiteral("/ZUMI")));
    }

    void sans_donnees_le_dossier_du_programme()
    {
        QTemporaryDir tmp;
        LieuxSysteme lieux;
        lieux.dossier_programme = tmp.filePath(QStringLiteral("prog"));
        QDir().mkpath(lieux.dossier_programme);
        lieux.donnees_installees = tmp.filePath(QStringLiteral("rien"));
        lieux.maison = tmp.filePath(QStringLiteral("maison"));
        QCOMPARE(choisir_dossier(lieux).dossier, lieux.dossier_programme);
        QVERIFY(!QFile::exists(lieux.maison));
    }

    void portable_en_lecture_seule_prete_ses_fichiers()
    {
        if (geteuid() == 0)
            QSKIP("every folder is writable for root");
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        const QString portable = tmp.filePath(QStringLiteral("partage/zumi"));
        copier_dossier(QStringLiteral(ZUMI_SOURCES "/ressourc"), portable + QStringLiteral("/ressourc"));
        ecrire(portable + QStringLiteral("/ZUM/MAISON.ZUM"), "Exercice de l'école\r\n");
        QFile::setPermissions(portable, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        lieux.dossier_programme = portable;
        const ChoixDossier choix = choisir_dossier(lieux);
        QFile::setPermissions(
            portable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(choix.dossier, lieux.maison + QStringLiteral("/ZUMI"));
        QCOMPARE(
            lire(choix.dossier + QStringLiteral("/ZUM/MAISON.ZUM")), QByteArray("Exercice de l'école\r\n"));
        QVERIFY(!QFile::exists(choix.dossier + QStringLiteral("/ZUM/ANIMAUX.ZUM")));
    }

    void dossier_impossible_a_creer()
    {
        if (geteuid() == 0)
            QSKIP("every folder is writable for root");
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        const QString ferme = tmp.filePath(QStringLiteral("ferme"));
        QDir().mkpath(ferme);
        QFile::setPermissions(ferme, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        lieux.variable = ferme + QStringLiteral("/classe");
        const ChoixDossier choix = choisir_dossier(lieux);
        QFile::setPermissions(
            ferme, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(choix.dossier, lieux.maison + QStringLiteral("/ZUMI"));
        QCOMPARE(choix.refus.size(), 1);
        QCOMPARE(choix.refus[0].raison, Refus::DossierInutilisable);
    }

    // A package upgrade brings new files and new versions, never over the school's own.
    void mise_a_jour_garde_les_fichiers_de_l_ecole()
    {
        QTemporaryDir tmp;
        const LieuxSysteme lieux = installation(tmp.path());
        const QString source = lieux.donnees_installees;
        const QString classe = tmp.filePath(QStringLiteral("classe"));
        QVERIFY(preparer_dossier(classe));
        // Written by the school before the first start, with a name the package will bring.
        ecrire(classe + QStringLiteral("/ZUM/nouveau.zum"), "Le nôtre\r\n");
        QVERIFY(remplir_dossier_classe(source, classe));
        QCOMPARE(
            lire(classe + QStringLiteral("/ZUM/ETRE.ZUM")), lire(source + QStringLiteral("/ZUM/ETRE.ZUM")));

        // The school edits captions and a sample, deletes a sample and a caption file.
        ecrire(classe + QStringLiteral("/ressourc/ZUMI.TXT"), "800 NOTRE ZUMI\r\n802 ZUM\r\n");
        ecrire(classe + QStringLiteral("/ZUM/ANIMAUX.ZUM"), "Nos animaux\r\n");
        QVERIFY(QFile::remove(classe + QStringLiteral("/ZUM/ETRE.ZUM")));
        QVERIFY(QFile::remove(classe + QStringLiteral("/ressourc/VOQ.TXT")));
        // The new version of the package changes all of them and adds two files.
        for (const char* nom :
            { "/ressourc/ZUMI.TXT", "/ZUM/ANIMAUX.ZUM", "/ZUM/CAPITALE.ZUM", "/ZUM/ETRE.ZUM" }) {
            QFile f(source + QLatin1String(nom));
            QVERIFY(f.open(QIODevice::Append));
            f.write("@A version 2\r\n");
        }
        ecrire(source + QStringLiteral("/ZUM/NOUVEAU.ZUM"), "Nouveau\r\n");
        ecrire(source + QStringLiteral("/ZUM/AUTRE.ZUM"), "Autre\r\n");
        QVERIFY(remplir_dossier_classe(source, classe));

        QCOMPARE(
            lire(classe + QStringLiteral("/ressourc/ZUMI.TXT")), QByteArray("800 NOTRE ZUMI\r\n802 ZUM\r\n"));
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/ANIMAUX.ZUM")), QByteArray("Nos animaux\r\n"));
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/nouveau.zum")), QByteArray("Le nôtre\r\n"));
        QVERIFY(!QFile::exists(classe + QStringLiteral("/ZUM/NOUVEAU.ZUM")));
        QVERIFY(!QFile::exists(classe + QStringLiteral("/ZUM/ETRE.ZUM")));
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/CAPITALE.ZUM")),
            lire(source + QStringLiteral("/ZUM/CAPITALE.ZUM")));
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/AUTRE.ZUM")), QByteArray("Autre\r\n"));
        // A resource the program needs comes back.
        QCOMPARE(lire(classe + QStringLiteral("/ressourc/VOQ.TXT")),
            lire(source + QStringLiteral("/ressourc/VOQ.TXT")));

        // Once the school's sample equals the package's again, later versions reach it.
        ecrire(
            classe + QStringLiteral("/ZUM/ANIMAUX.ZUM"), lire(source + QStringLiteral("/ZUM/ANIMAUX.ZUM")));
        QVERIFY(remplir_dossier_classe(source, classe));
        ecrire(source + QStringLiteral("/ZUM/ANIMAUX.ZUM"), "Animaux 3\r\n");
        QVERIFY(remplir_dossier_classe(source, classe));
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/ANIMAUX.ZUM")), QByteArray("Animaux 3\r\n"));
    }

    void reglage_par_section_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::addRow("section") << "[dossier]\nclasse=/a\n"
                                 << "/a";
        QTest::addRow("casse de la section") << "[ Dossier ]\nclasse=/a\n"
                                             << "/a";
        QTest::addRow("autre section") << "[autre]\nclasse=/a\n"
                                       << "";
        QTest::addRow("hors section") << "classe=/a\n[dossier]\n"
                                      << "";
        QTest::addRow("section suivante") << "[dossier]\n[autre]\nclasse=/a\n"
                                          << "";
        QTest::addRow("commentaire") << "[dossier]\n;classe=/a\n#classe=/b\n"
                                     << "";
        QTest::addRow("guillemets et blancs") << "[dossier]\n  classe =  \"/a b\"  \n"
                                              << "/a b";
    }
    void reglage_par_section()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(valeur_reglage(
                     texte.split(QLatin1Char('\n')), QStringLiteral("dossier"), QStringLiteral("classe")),
            attendu);
    }

    void message_des_refus()
    {
        TableCaptions captions;
        captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT"));
        ChoixDossier choix;
        choix.dossier = QStringLiteral("/home/eleve/ZUMI");
        QCOMPARE(texte_refus(captions, choix), QString());
        choix.refus << DossierRefuse { QStringLiteral("classe"), Refus::CheminIncomplet }
                    << DossierRefuse { QStringLiteral("/partage/<b>cm1</b>"), Refus::CopieImpossible };
        const QStringList lignes = texte_refus(captions, choix).split(QLatin1Char('\n'));
        QCOMPARE(lignes,
            (QStringList { captions.texte_caption(760), "classe", captions.texte_caption(761), "",
                captions.texte_caption(760), "/partage/<b>cm1</b>", captions.texte_caption(763), "",
                captions.texte_caption(764), "/home/eleve/ZUMI" }));
        for (int n = 760; n <= 765; ++n)
            QVERIFY2(!captions.texte_caption(n).isEmpty(), qPrintable(QString::number(n)));
    }
};

QTEST_GUILESS_MAIN(TstDossierClasse)
#include "tst_dossier_classe.moc"

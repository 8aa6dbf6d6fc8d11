// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "common/demarrage.h"
#include "common/demarrage_dossier.h"

#include "common/c_fic.h"
#include "droits_root.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// The folder an installed program runs from, and how it is filled from the installed data.
class TstDossierClasse : public QObject {
    Q_OBJECT

    static void ecrire(const QString& chemin, const QByteArray& octets)
    {
        // Creates the parent folders first, so a test can write straight to a nested path such as
        // ZUM/MAISON.ZUM. If the open fails, QVERIFY records the failure and leaves only this
        // helper; the calling test keeps running.
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        // Truncate makes a rewrite replace the whole file: writing "Nos animaux\r\n" over a longer
        // ANIMAUX.ZUM must not leave the tail of the old contents.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
    }
    static QByteArray lire(const QString& chemin)
    {
        QFile f(chemin);
        // A file that cannot be opened reads as the marker "<absent>", not as empty bytes, so an
        // empty file and a missing one stay distinguishable and a failed comparison shows which
        // case occurred.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    static void copier_dossier(const QString& de, const QString& vers)
    {
        // Copies only the regular files at the top level of `de`; subfolders are not followed.
        // QFile::copy does not overwrite an existing target, so a second call into the same folder
        // leaves the first copies in place.
        QDir().mkpath(vers);
        const QDir source(de);
        for (const QString& n : source.entryList(QDir::Files))
            QFile::copy(source.filePath(n), vers + QLatin1Char('/') + n);
    }
    // A package unpacked in `racine`: the program's folder without data, the data beside.
    static LieuxSysteme installation(const QString& racine)
    {
        // Only the program's folder and the home folder are created empty. The system settings
        // file is just a path here, so it is absent unless a test writes it.
        LieuxSysteme l;
        l.dossier_programme = racine + QStringLiteral("/usr/lib/zumi");
        l.donnees_installees = racine + QStringLiteral("/usr/share/zumi");
        QDir().mkpath(l.dossier_programme);
        // The source folder "exercices" is installed under the name ZUM, which is where the tests
        // later look for samples such as ANIMAUX.ZUM and ETRE.ZUM.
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
        // No variable and no system file: the default is the ZUMI folder in the home folder.
        QTest::addRow("maison") << QString() << rien << "/home/eleve/ZUMI" << QStringList();
        // The trailing slash of the variable is dropped from the chosen path.
        QTest::addRow("variable") << "@/partage/cm1/" << rien << "/partage/cm1" << QStringList();
        // When both are set, the variable wins over the system file.
        QTest::addRow("variable avant le système")
            << "@/partage/cm1" << QByteArray("[dossier]\nclasse=@/ecole/zumi\n") << "/partage/cm1"
            << QStringList();
        // The system file may use CRLF line ends, blanks around '=' and a quoted value.
        QTest::addRow("système") << QString() << QByteArray("[dossier]\r\nclasse = \"@/ecole/zumi\"\r\n")
                                 << "/ecole/zumi" << QStringList();
        // A `classe` key under another section is ignored, and [dossier] here has no `classe`, so
        // the home default applies.
        QTest::addRow("clé d'une autre section")
            << QString() << QByteArray("[autre]\nclasse=@/ecole/zumi\n[dossier]\nautre=1\n")
            << "/home/eleve/ZUMI" << QStringList();
        // A folder named and refused is never swapped for ~/ZUMI: the program stops instead.
        QTest::addRow("chemin relatif") << "classe" << rien << "" << QStringList { "classe: incomplet" };
        // A control character in the path counts as an incomplete path, just as a relative path
        // does.
        QTest::addRow("caractère de commande")
            << "@/a\nb" << rien << "" << QStringList { "@/a\nb: incomplet" };
        // Both sources are refused, and they are listed in the order tried: the variable first,
        // then the system file. The empty expected folder means nothing is chosen.
        QTest::addRow("un fichier, pas un dossier")
            << "@/fichier" << QByteArray("[dossier]\nclasse=relatif\n") << ""
            << QStringList { "@/fichier: inutilisable", "relatif: incomplet" };
        // The refused variable is still reported even though the system file's folder is then
        // accepted.
        QTest::addRow("variable refusée, dossier du système")
            << "@/fichier" << QByteArray("[dossier]\nclasse=@/ecole/zumi\n") << "/ecole/zumi"
            << QStringList { "@/fichier: inutilisable" };
        // The `..` and `.` steps are resolved, so the expected folder is /ecole/cm2 under the
        // root.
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
        // A regular file at the root, for the rows that name "@/fichier" as a folder.
        ecrire(racine + QStringLiteral("/fichier"), "x");
        lieux.variable = QString(variable).replace(QLatin1Char('@'), racine);
        // An empty `systeme` column leaves the settings file unwritten, so no system setting
        // exists for that row.
        if (!systeme.isEmpty())
            ecrire(lieux.fichier_systeme, QByteArray(systeme).replace('@', racine.toUtf8()));

        const ChoixDossier choix = choisir_dossier(lieux);
        // Puts the file-rights setting back to fichiers::Droits::Systeme with no folder, so every
        // row and each later test starts from the same setting.
        fichiers::regler_droits(QString(), fichiers::Droits::Systeme);
        QCOMPARE(choix.dossier, attendu.isEmpty() ? QString() : racine + attendu);
        QStringList vus;
        // Turns each refusal back into the data rows' form: the root is replaced by '@' and the
        // reason by a word. For example, with root "/tmp/x", "/tmp/x/fichier" refused as
        // DossierInutilisable becomes "@/fichier: inutilisable".
        for (const DossierRefuse& r : choix.refus)
            vus << QString(r.chemin).replace(racine, QStringLiteral("@")) + QStringLiteral(": ")
                    + (r.raison == Refus::CheminIncomplet ? QStringLiteral("incomplet")
                                                          : QStringLiteral("inutilisable"));
        QCOMPARE(vus, refus);
        // An empty expected folder means every candidate was refused, and no fallback folder may
        // have been created in its place.
        if (attendu.isEmpty()) {
            // Nothing made anywhere; the refusal is told in the installed captions' words.
            QVERIFY(!QFile::exists(lieux.maison + QStringLiteral("/ZUMI")));
            EtatCommun etat;
            // With no class folder, the paths are fixed from choix.disposition.source, so the
            // captions read are the installed ones.
            fixer_chemins(etat, choix.disposition.source, choix.disposition);
            const QString texte = texte_refus(etat.captions, choix);
            QVERIFY(texte.startsWith(etat.texte_caption(760)));
            // Checked first because endsWith an empty string is always true; without this, a
            // missing caption 896 would let the next check pass.
            QVERIFY(!etat.texte_caption(896).isEmpty());
            QVERIFY(texte.endsWith(etat.texte_caption(896)));
            return;
        }
        // Filled, then run from exactly as an installation folder.
        QCOMPARE(lire(choix.dossier + QStringLiteral("/ressourc/ZUMI.TXT")),
            lire(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT")));
        QVERIFY(QFile::exists(choix.dossier + QStringLiteral("/ZUM/ANIMAUX.ZUM")));
        EtatCommun etat;
        fixer_chemins(etat, choix.dossier, choix.disposition);
        // Caption 800 is read from the copied file, which proves the folder is usable as the
        // program's own.
        QCOMPARE(etat.texte_caption(800), QStringLiteral("ZUMI"));
        QCOMPARE(etat.reglages.mot_passe_secours, QString()); // only the administrator sets one
        // The working subfolders must be creatable inside the chosen folder.
        QCOMPARE(creer_dossiers(etat), Demarrage::Ok);
        // Everything of the class inside its one folder.
        QCOMPARE(etat.chemin_bilan, choix.dossier + QStringLiteral("/_bilan/"));
        QCOMPARE(etat.chemin_groupes, choix.dossier + QStringLiteral("/_groupes/"));
        // No groups folder may appear beside the class folder, in its parent.
        QVERIFY(!QFile::exists(QFileInfo(choix.dossier).path() + QStringLiteral("/_groupes")));
        // A folder made here is closed to the computer's other accounts.
        QCOMPARE(QFileInfo(choix.dossier).permissions()
                & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
            QFileDevice::Permissions());
        // Nothing of the class is written into the program's folder.
        QCOMPARE(
            QDir(lieux.dossier_programme).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A program folder that carries its own ressourc is a portable installation. It is chosen even
    // though ZUMI_DOSSIER names another folder.
    void installation_portable_inchangee()
    {
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        const QString portable = tmp.filePath(QStringLiteral("ecole/zumi"));
        copier_dossier(QStringLiteral(ZUMI_SOURCES "/ressourc"), portable + QStringLiteral("/ressourc"));
        lieux.dossier_programme = portable;
        // The variable names a folder that does not exist, so the test can check it is not
        // created.
        lieux.variable = tmp.filePath(QStringLiteral("ailleurs"));
        const ChoixDossier choix = choisir_dossier(lieux);
        QCOMPARE(choix.dossier, portable);
        // The portable folder is not treated as a class folder.
        QVERIFY(!choix.disposition.classe);
        QVERIFY(choix.refus.isEmpty());
        QVERIFY(!QFile::exists(lieux.variable));
        QVERIFY(!QFile::exists(lieux.maison + QStringLiteral("/ZUMI")));
    }

    // The installed data folder does not exist, so the program's own folder is chosen and no home
    // folder is created.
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
        // The read-only mode set below does not stop root, which is why this test depends on not
        // running as root.
        PASSER_SI_ROOT();
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        const QString portable = tmp.filePath(QStringLiteral("partage/zumi"));
        copier_dossier(QStringLiteral(ZUMI_SOURCES "/ressourc"), portable + QStringLiteral("/ressourc"));
        ecrire(portable + QStringLiteral("/ZUM/MAISON.ZUM"), "Exercice de l'école\r\n");
        // The portable folder loses its write bit, so it cannot serve as a class folder and the
        // choice falls back to ~/ZUMI.
        QFile::setPermissions(portable, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        lieux.dossier_programme = portable;
        const ChoixDossier choix = choisir_dossier(lieux);
        // Write permission is restored right after the call, before any check, so a failed
        // QCOMPARE cannot leave a folder that QTemporaryDir is unable to delete.
        QFile::setPermissions(
            portable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The portable folder's files are copied to ~/ZUMI: the school's MAISON.ZUM arrives there,
        // while the installed ANIMAUX.ZUM, missing from the portable folder, does not.
        QCOMPARE(choix.dossier, lieux.maison + QStringLiteral("/ZUMI"));
        QCOMPARE(
            lire(choix.dossier + QStringLiteral("/ZUM/MAISON.ZUM")), QByteArray("Exercice de l'école\r\n"));
        QVERIFY(!QFile::exists(choix.dossier + QStringLiteral("/ZUM/ANIMAUX.ZUM")));
    }

    void dossier_impossible_a_creer()
    {
        PASSER_SI_ROOT();
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        const QString ferme = tmp.filePath(QStringLiteral("ferme"));
        QDir().mkpath(ferme);
        // `ferme` is readable but not writable, so `ferme/classe` cannot be created inside it.
        QFile::setPermissions(ferme, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        lieux.variable = ferme + QStringLiteral("/classe");
        const ChoixDossier choix = choisir_dossier(lieux);
        QFile::setPermissions(
            ferme, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The refused variable is not replaced by the home default: nothing is chosen and ~/ZUMI
        // is not made.
        QCOMPARE(choix.dossier, QString());
        QVERIFY(!QFile::exists(lieux.maison + QStringLiteral("/ZUMI")));
        QCOMPARE(choix.refus.size(), 1);
        QCOMPARE(choix.refus[0].raison, Refus::DossierInutilisable);
        // The cause is the rights, and the message says so, not a full disk.
        QCOMPARE(choix.refus[0].cause, fichiers::CauseEchec::Droits);
        TableCaptions captions;
        captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT"));
        // Caption 891 is the text that the failure table's "droits" row also expects for EACCES
        // and EPERM.
        QVERIFY(texte_refus(captions, choix).contains(captions.texte_caption(891)));
    }

    // The root is a full path: refused, when it is, for what it really is.
    void racine_chemin_complet()
    {
        PASSER_SI_ROOT();
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        // "/" is a full path, so it is not refused as incomplete; for an ordinary account it is
        // refused as unusable, with rights as the cause.
        lieux.variable = QStringLiteral("/");
        const ChoixDossier choix = choisir_dossier(lieux);
        QCOMPARE(choix.refus.size(), 1);
        QCOMPARE(choix.refus[0].raison, Refus::DossierInutilisable);
        QCOMPARE(choix.refus[0].cause, fichiers::CauseEchec::Droits);
    }

    // A package upgrade brings new files and new versions, never over the school's own.
    void mise_a_jour_garde_les_fichiers_de_l_ecole()
    {
        QTemporaryDir tmp;
        const LieuxSysteme lieux = installation(tmp.path());
        const QString source = lieux.donnees_installees;
        const QString classe = tmp.filePath(QStringLiteral("classe"));
        // Creates the class folder before the first fill, so the school can put a file in it
        // first.
        QVERIFY(preparer_dossier(classe));
        // Written by the school before the first start, with a name the package will bring.
        ecrire(classe + QStringLiteral("/ZUM/nouveau.zum"), "Le nôtre\r\n");
        // The first fill copies every installed sample, ETRE.ZUM included.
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
        // The second fill must keep the school's edits and deletions, and bring only new files and
        // untouched updates.
        QVERIFY(remplir_dossier_classe(source, classe));

        QCOMPARE(
            lire(classe + QStringLiteral("/ressourc/ZUMI.TXT")), QByteArray("800 NOTRE ZUMI\r\n802 ZUM\r\n"));
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/ANIMAUX.ZUM")), QByteArray("Nos animaux\r\n"));
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/nouveau.zum")), QByteArray("Le nôtre\r\n"));
        // The school's lower-case nouveau.zum blocks the package's NOUVEAU.ZUM, so names are
        // compared without regard to case.
        QVERIFY(!QFile::exists(classe + QStringLiteral("/ZUM/NOUVEAU.ZUM")));
        // A sample the school deleted is not brought back.
        QVERIFY(!QFile::exists(classe + QStringLiteral("/ZUM/ETRE.ZUM")));
        // CAPITALE.ZUM, which the school left untouched, takes the new version.
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/CAPITALE.ZUM")),
            lire(source + QStringLiteral("/ZUM/CAPITALE.ZUM")));
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/AUTRE.ZUM")), QByteArray("Autre\r\n"));
        // A resource the program needs comes back.
        QCOMPARE(lire(classe + QStringLiteral("/ressourc/VOQ.TXT")),
            lire(source + QStringLiteral("/ressourc/VOQ.TXT")));

        // Once the school's sample equals the package's again, later versions reach it.
        ecrire(
            classe + QStringLiteral("/ZUM/ANIMAUX.ZUM"), lire(source + QStringLiteral("/ZUM/ANIMAUX.ZUM")));
        // ... and filling records that match, so the third version written next replaces it.
        QVERIFY(remplir_dossier_classe(source, classe));
        ecrire(source + QStringLiteral("/ZUM/ANIMAUX.ZUM"), "Animaux 3\r\n");
        QVERIFY(remplir_dossier_classe(source, classe));
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/ANIMAUX.ZUM")), QByteArray("Animaux 3\r\n"));
    }

    // A start with the same package decides without reading the class folder's copies: what
    // the school changed stays, a deleted sample stays deleted, a missing resource comes back,
    // and when everything is in place nothing is written, not even the memory of the copies.
    void meme_version_sans_relire()
    {
        QTemporaryDir tmp;
        const LieuxSysteme lieux = installation(tmp.path());
        const QString source = lieux.donnees_installees;
        const QString classe = tmp.filePath(QStringLiteral("classe"));
        QVERIFY(preparer_dossier(classe));
        QVERIFY(remplir_dossier_classe(source, classe));
        // `fichier_copies` is the memory file kept in the class folder; its bytes are saved to
        // check later that they are not rewritten.
        const QString memoire = classe + QLatin1Char('/') + QLatin1String(fichier_copies);
        const QByteArray souvenir = lire(memoire);

        // An edited sample survives a fill with the same package, and the memory file stays
        // byte-identical.
        ecrire(classe + QStringLiteral("/ZUM/ANIMAUX.ZUM"), "Nos animaux\r\n");
        QVERIFY(remplir_dossier_classe(source, classe));
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/ANIMAUX.ZUM")), QByteArray("Nos animaux\r\n"));
        QCOMPARE(lire(memoire), souvenir);
        // The modification time is moved back 60 seconds, so a rewrite made within the same second
        // would still show as a changed time.
        const QDateTime ecrite = QFileInfo(memoire).lastModified();
        {
            QFile f(memoire);
            // setFileTime needs an open file. ReadWrite opens it without truncating, so the
            // contents stay as they are.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(ecrite.addSecs(-60), QFileDevice::FileModificationTime));
        }
        QVERIFY(remplir_dossier_classe(source, classe));
        // An unchanged time proves that the fill with nothing to do did not rewrite the memory
        // file.
        QCOMPARE(QFileInfo(memoire).lastModified(), ecrite.addSecs(-60));
        // No hidden lock file matching ".*.lck" may be left in the class folder.
        QCOMPARE(QDir(classe).entryList(QStringList { QStringLiteral(".*.lck") }, QDir::Files | QDir::Hidden),
            QStringList());

        // With the same package, the deleted sample stays deleted, the missing resource returns,
        // and the edit remains.
        QVERIFY(QFile::remove(classe + QStringLiteral("/ZUM/ETRE.ZUM")));
        QVERIFY(QFile::remove(classe + QStringLiteral("/ressourc/VOQ.TXT")));
        QVERIFY(remplir_dossier_classe(source, classe));
        QVERIFY(!QFile::exists(classe + QStringLiteral("/ZUM/ETRE.ZUM")));
        QCOMPARE(lire(classe + QStringLiteral("/ressourc/VOQ.TXT")),
            lire(source + QStringLiteral("/ressourc/VOQ.TXT")));
        QCOMPARE(lire(classe + QStringLiteral("/ZUM/ANIMAUX.ZUM")), QByteArray("Nos animaux\r\n"));
    }

    void reglage_par_section_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        // Section names match without regard to case or to blanks inside the brackets. A key
        // before any section or after a following section header does not count.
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
        // Lines starting with ';' or '#' are comments, so no value is found and the result is
        // empty.
        QTest::addRow("commentaire") << "[dossier]\n;classe=/a\n#classe=/b\n"
                                     << "";
        // Surrounding blanks and quotes are removed, while the inner blank of "/a b" is kept.
        QTest::addRow("guillemets et blancs") << "[dossier]\n  classe =  \"/a b\"  \n"
                                              << "/a b";
    }
    void reglage_par_section()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        // The text is split on '\n' and passed as lines, the form valeur_reglage takes.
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
        // No refusal gives an empty message, even when a folder was chosen.
        QCOMPARE(texte_refus(captions, choix), QString());
        choix.refus << DossierRefuse { QStringLiteral("classe"), Refus::CheminIncomplet }
                    << DossierRefuse { QStringLiteral("/partage/<b>cm1</b>"), Refus::DossierInutilisable,
                           fichiers::CauseEchec::LectureSeule };
        const QStringList lignes = texte_refus(captions, choix).split(QLatin1Char('\n'));
        // Each refusal is shown as caption 760, the path, the reason's caption and a blank line;
        // the text ends with caption 764 and the chosen folder. The path with <b> appears exactly
        // as given.
        QCOMPARE(lignes,
            (QStringList { captions.texte_caption(760), "classe", captions.texte_caption(761), "",
                captions.texte_caption(760), "/partage/<b>cm1</b>", captions.texte_caption(893), "",
                captions.texte_caption(764), "/home/eleve/ZUMI" }));
        // Checks that each caption these messages may use exists in the installed file; QVERIFY2
        // prints the missing number.
        for (int n : { 760, 761, 762, 764, 765, 890, 891, 892, 893, 894, 895, 896, 897, 898, 899 })
            QVERIFY2(!captions.texte_caption(n).isEmpty(), qPrintable(QString::number(n)));
    }

    // A write's failure names the file and the cause the system gave, in the captions' words.
    void texte_des_echecs_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("caption");
        // Each system error code is paired with the caption its failure text must contain. EACCES
        // and EPERM share one caption, as do ENOSPC and EDQUOT.
        QTest::addRow("droits") << EACCES << 891;
        QTest::addRow("opération refusée") << EPERM << 891;
        QTest::addRow("disque plein") << ENOSPC << 892;
        QTest::addRow("quota") << EDQUOT << 892;
        QTest::addRow("lecture seule") << EROFS << 893;
        QTest::addRow("autre") << EIO << 895;
        // A code of 0 gives the same caption as EIO.
        QTest::addRow("sans code, rien à reprocher") << 0 << 895;
    }
    void texte_des_echecs()
    {
        QFETCH(int, code);
        QFETCH(int, caption);
        TableCaptions captions;
        captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT"));
        // The failure texts are set from the captions before texte_echec is called, as
        // initTestCase does in the full-disk tests.
        regler_textes_echec(captions);
        QTemporaryDir tmp;
        const QString chemin = tmp.filePath(QStringLiteral("GROUPE00.DAT"));
        const QString texte = texte_echec(chemin, code);
        QVERIFY2(texte.contains(chemin), qPrintable(texte));
        QVERIFY2(texte.contains(captions.texte_caption(890)), qPrintable(texte));
        QVERIFY2(texte.contains(captions.texte_caption(caption)), qPrintable(texte));
        // The English phrase "write error" must not appear in the caption-based text.
        QVERIFY(!texte.contains(QStringLiteral("write error")));
    }

    // Without the system's code, the cause is read from the folder: rights are not a full disk.
    void cause_sans_code()
    {
        PASSER_SI_ROOT();
        QTemporaryDir tmp;
        const QString ferme = tmp.filePath(QStringLiteral("ferme"));
        QVERIFY(QDir().mkdir(ferme));
        QFile::setPermissions(ferme, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Code 0 leaves cause_echec only the folder to inspect. It is computed while `ferme` is
        // still read-only.
        const fichiers::CauseEchec cause = fichiers::cause_echec(ferme + QStringLiteral("/GROUPE00.DAT"), 0);
        QString erreur;
        // The write must fail in the closed folder, and the error must name the file.
        const bool ecrit = ecrire_octets(ferme + QStringLiteral("/GROUPE00.DAT"), "x", &erreur);
        // Permissions are restored before the checks, so a failure cannot leave an undeletable
        // folder.
        QFile::setPermissions(ferme, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(cause, fichiers::CauseEchec::Droits);
        QVERIFY(!ecrit);
        QVERIFY2(erreur.contains(QStringLiteral("GROUPE00.DAT")), qPrintable(erreur));
    }

    // What the program creates in a class folder: the group gets the owner's rights in a folder
    // the group can write, nobody else anything in a private one; whatever the umask.
    void droits_des_fichiers_crees_data()
    {
        QTest::addColumn<bool>("partage");
        QTest::addRow("dossier du groupe") << true;
        QTest::addRow("dossier privé") << false;
    }
    void droits_des_fichiers_crees()
    {
        QFETCH(bool, partage);
        // A umask of 022 alone would give 0644 files and 0755 folders, so the expected modes must
        // come from the program itself; the old umask is saved to be put back at the end.
        const mode_t avant = ::umask(022);
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        const QString classe = tmp.filePath(QStringLiteral("srv/zumi"));
        QVERIFY(QDir().mkpath(classe));
        // 02775 (setgid, group-writable) makes the folder shared with the group; 0755 makes it
        // private.
        QVERIFY(::chmod(QFile::encodeName(classe).constData(), partage ? 02775 : 0755) == 0);
        lieux.variable = classe;
        // An earlier version's file, made under umask 022, owned by this account.
        QVERIFY(QDir().mkpath(classe + QStringLiteral("/_bilan")));
        ecrire(classe + QStringLiteral("/_bilan/ZUM_0001.DAT"), "ancien\r\n");
        // The earlier version's file starts at 0644 and must end up with the same mode as the new
        // files.
        QVERIFY(::chmod(QFile::encodeName(classe + QStringLiteral("/_bilan/ZUM_0001.DAT")).constData(), 0644) == 0);

        const ChoixDossier choix = choisir_dossier(lieux);
        QCOMPARE(choix.dossier, classe);
        EtatCommun etat;
        fixer_chemins(etat, choix.dossier, choix.disposition);
        QCOMPARE(creer_dossiers(etat), Demarrage::Ok);
        QVERIFY(ecrire_octets(etat.chemin_groupes + QStringLiteral("GROUPE00.DAT"), "x"));
        QVERIFY(ajouter_lignes(etat.chemin_bilan + QStringLiteral("ZUM_0000.DAT"), { "ligne" }));
        // Shared: 0660 files and 02770 folders. Private: 0600 and 0700. Others get nothing in
        // either case.
        const mode_t fichier = partage ? 0660 : 0600;
        const mode_t dossier = partage ? 02770 : 0700;
        // A failed stat returns 07777, which matches no expected mode, so a missing file fails the
        // comparison.
        const auto mode = [](const QString& chemin) {
            struct stat e { };
            return ::stat(QFile::encodeName(chemin).constData(), &e) == 0 ? (e.st_mode & 07777) : mode_t(07777);
        };
        const QString ressources = classe + QStringLiteral("/ressourc");
        QCOMPARE(mode(ressources + QStringLiteral("/ZUMI.TXT")), fichier);
        QCOMPARE(mode(classe + QStringLiteral("/ZUM/ANIMAUX.ZUM")), fichier);
        QCOMPARE(mode(classe + QStringLiteral("/") + QString::fromLatin1(fichier_copies)), fichier);
        QCOMPARE(mode(etat.chemin_groupes + QStringLiteral("GROUPE00.DAT")), fichier);
        QCOMPARE(mode(etat.chemin_bilan + QStringLiteral("ZUM_0000.DAT")), fichier);
        // An existing file of this account is brought to the class's mode too.
        QCOMPARE(mode(etat.chemin_bilan + QStringLiteral("ZUM_0001.DAT")), fichier);
        // The resource, sample, groups and results folders all get the folder mode, setgid
        // included when shared.
        for (const QString& d : { ressources, classe + QStringLiteral("/ZUM"), etat.chemin_groupes, etat.chemin_bilan })
            QCOMPARE(mode(d), dossier);
        // A file the school made read-only stays so; only others lose their rights.
        const QString protege = classe + QStringLiteral("/ZUM/PROTEGE.ZUM");
        ecrire(protege, "Protégé\r\n");
        QVERIFY(::chmod(QFile::encodeName(protege).constData(), 0444) == 0);
        fichiers::harmoniser_droits(classe, { QStringLiteral("ZUM") });
        // Only the rights are brought into line, and no write bit is added: 0444 becomes 0440 when
        // shared and 0400 when private.
        QCOMPARE(mode(protege), partage ? mode_t(0440) : mode_t(0400));
        fichiers::regler_droits(QString(), fichiers::Droits::Systeme);
        ::umask(avant);
    }

    // Only what the program makes is given the class's rights: a home folder named as class
    // folder keeps its own files' and its own rights.
    void droits_du_reste_inchanges()
    {
        const mode_t avant = ::umask(022);
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        // The home folder itself is named as the class folder. It already holds files and folders
        // of its own.
        lieux.variable = lieux.maison;
        ecrire(lieux.maison + QStringLiteral("/notes.txt"), "x");
        QVERIFY(QDir().mkpath(lieux.maison + QStringLiteral("/photos")));
        ecrire(lieux.maison + QStringLiteral("/photos/a.png"), "x");
        const auto mode = [](const QString& chemin) {
            struct stat e { };
            return ::stat(QFile::encodeName(chemin).constData(), &e) == 0 ? (e.st_mode & 07777) : mode_t(07777);
        };
        // The home folder's mode is recorded before the choice, so the test can check it is left
        // unchanged.
        const mode_t maison = mode(lieux.maison);
        QCOMPARE(choisir_dossier(lieux).dossier, lieux.maison);
        fichiers::regler_droits(QString(), fichiers::Droits::Systeme);
        ::umask(avant);
        // Under umask 022, the home folder's own files keep 0644 and its folder keeps 0755.
        QCOMPARE(mode(lieux.maison), maison);
        QCOMPARE(mode(lieux.maison + QStringLiteral("/notes.txt")), mode_t(0644));
        QCOMPARE(mode(lieux.maison + QStringLiteral("/photos")), mode_t(0755));
        QCOMPARE(mode(lieux.maison + QStringLiteral("/photos/a.png")), mode_t(0644));
        // A copied sample is given the private mode, since the home folder is not a group folder.
        QCOMPARE(mode(lieux.maison + QStringLiteral("/ZUM/ANIMAUX.ZUM")), mode_t(0600));
    }

    // A groups folder an earlier version kept beside the class folder comes inside, whole.
    void groupes_ramenes_dans_la_classe()
    {
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        // The old groups folder sits beside ~/ZUMI, in the home folder.
        const QString ancien = lieux.maison + QStringLiteral("/_groupes");
        ecrire(ancien + QStringLiteral("/GROUPE00.DAT"), QByteArray(1056, 'a'));
        ecrire(ancien + QStringLiteral("/GROUPE00.PAR"), "CM1\r\n");
        ecrire(ancien + QStringLiteral("/GROUPE03.DAT"), QByteArray(1056, 'b'));
        // Not const because the choice is made a second time below.
        ChoixDossier choix = choisir_dossier(lieux);
        fichiers::regler_droits(QString(), fichiers::Droits::Systeme);
        const QString nouveau = lieux.maison + QStringLiteral("/ZUMI/_groupes");
        QCOMPARE(choix.dossier, lieux.maison + QStringLiteral("/ZUMI"));
        // groupes_anciens reports where the groups were taken from; the old folder then no longer
        // exists, so they were moved, not copied.
        QCOMPARE(choix.groupes_anciens, ancien);
        QVERIFY(!QFile::exists(ancien));
        QCOMPARE(lire(nouveau + QStringLiteral("/GROUPE00.DAT")), QByteArray(1056, 'a'));
        QCOMPARE(lire(nouveau + QStringLiteral("/GROUPE00.PAR")), QByteArray("CM1\r\n"));
        QCOMPARE(lire(nouveau + QStringLiteral("/GROUPE03.DAT")), QByteArray(1056, 'b'));
        TableCaptions captions;
        captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT"));
        // The message starts with caption 897 and names both the old and the new folders.
        const QString ligne = texte_groupes_ramenes(captions, choix);
        QVERIFY(ligne.startsWith(captions.texte_caption(897)));
        QVERIFY(ligne.contains(ancien) && ligne.contains(nouveau));
        EtatCommun etat;
        fixer_chemins(etat, choix.dossier, choix.disposition);
        QCOMPARE(creer_dossiers(etat), Demarrage::Ok);
        // chemin_groupes ends with a slash, so file names can be appended to it directly.
        QCOMPARE(etat.chemin_groupes, nouveau + QLatin1Char('/'));

        // Later starts: nothing more to bring, and a new folder beside is left alone.
        ecrire(ancien + QStringLiteral("/GROUPE00.DAT"), "autre");
        choix = choisir_dossier(lieux);
        fichiers::regler_droits(QString(), fichiers::Droits::Systeme);
        // Nothing is moved on later starts, and no message is given.
        QCOMPARE(choix.groupes_anciens, QString());
        QCOMPARE(texte_groupes_ramenes(captions, choix), QString());
        QCOMPARE(lire(nouveau + QStringLiteral("/GROUPE00.DAT")), QByteArray(1056, 'a'));
    }

    // A parent folder this account cannot change: the old groups are copied in, whole, and the
    // old folder is left as it was.
    void groupes_copies_quand_immobiles()
    {
        PASSER_SI_ROOT();
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        const QString parent = tmp.filePath(QStringLiteral("srv"));
        const QString ancien = parent + QStringLiteral("/_groupes");
        ecrire(ancien + QStringLiteral("/GROUPE00.DAT"), QByteArray(1056, 'a'));
        ecrire(ancien + QStringLiteral("/GROUPE00.PAR"), "CM1\r\n");
        QVERIFY(QDir().mkpath(parent + QStringLiteral("/zumi")));
        // The parent folder cannot be changed, so the old groups folder cannot be moved out of it.
        QFile::setPermissions(parent, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        lieux.variable = parent + QStringLiteral("/zumi");
        const ChoixDossier choix = choisir_dossier(lieux);
        fichiers::regler_droits(QString(), fichiers::Droits::Systeme);
        QFile::setPermissions(parent, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(choix.dossier, lieux.variable);
        QCOMPARE(choix.groupes_anciens, ancien);
        // The groups are copied instead; the old file is still there with its contents.
        QVERIFY(choix.groupes_copies);
        QCOMPARE(lire(lieux.variable + QStringLiteral("/_groupes/GROUPE00.DAT")), QByteArray(1056, 'a'));
        QCOMPARE(lire(lieux.variable + QStringLiteral("/_groupes/GROUPE00.PAR")), QByteArray("CM1\r\n"));
        QCOMPARE(lire(ancien + QStringLiteral("/GROUPE00.DAT")), QByteArray(1056, 'a'));
        TableCaptions captions;
        captions.charger_captions(QStringLiteral(ZUMI_SOURCES "/ressourc/ZUMI.TXT"));
        // The copy case is told by caption 898, not by the move caption 897.
        QVERIFY(texte_groupes_ramenes(captions, choix).startsWith(captions.texte_caption(898)));
        // No half-made folder left behind.
        QCOMPARE(QDir(lieux.variable).entryList({ QStringLiteral("_groupes*") }, QDir::Dirs),
            QStringList { "_groupes" });
    }

    // A school's edited caption file keeps its texts; the numbers it lacks come from the
    // installed captions.
    void captions_completees()
    {
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        // The first choice fills ~/ZUMI, which the school then edits.
        ChoixDossier choix = choisir_dossier(lieux);
        ecrire(choix.dossier + QStringLiteral("/ressourc/ZUMI.TXT"), "800 NOTRE ZUMI\r\n802 ZUM\r\n");
        // A second choice must not overwrite the edited caption file.
        choix = choisir_dossier(lieux);
        fichiers::regler_droits(QString(), fichiers::Droits::Systeme);
        QCOMPARE(lire(choix.dossier + QStringLiteral("/ressourc/ZUMI.TXT")), QByteArray("800 NOTRE ZUMI\r\n802 ZUM\r\n"));
        EtatCommun etat;
        fixer_chemins(etat, choix.dossier, choix.disposition);
        TableCaptions installees;
        installees.charger_captions(lieux.donnees_installees + QStringLiteral("/ressourc/ZUMI.TXT"));
        // The school's text wins for 800; 891 and 589, which the school's file lacks, come from
        // the installed captions.
        QCOMPARE(etat.texte_caption(800), QStringLiteral("NOTRE ZUMI"));
        QCOMPARE(etat.texte_caption(891), installees.texte_caption(891));
        QCOMPARE(etat.texte_caption(589), installees.texte_caption(589));
        // One entry per number: the school's only.
        QCOMPARE(etat.captions.entrees().filter(QRegularExpression(QStringLiteral("^800 "))).size(), 1);
    }

    // A sample that cannot be replaced at an upgrade keeps the class in its folder.
    void copie_refusee_garde_le_dossier()
    {
        QTemporaryDir tmp;
        LieuxSysteme lieux = installation(tmp.path());
        const QString classe = tmp.filePath(QStringLiteral("classe"));
        lieux.variable = classe;
        // Something the copy cannot replace, even for root: a folder under a sample's name.
        QVERIFY(QDir().mkpath(classe + QStringLiteral("/ZUM/ANIMAUX.ZUM")));
        const ChoixDossier choix = choisir_dossier(lieux);
        fichiers::regler_droits(QString(), fichiers::Droits::Systeme);
        // The folder is kept and no refusal is listed, though ANIMAUX.ZUM could not be copied.
        QCOMPARE(choix.dossier, classe);
        QVERIFY(choix.refus.isEmpty());
        QVERIFY(QFileInfo(classe + QStringLiteral("/ZUM/ANIMAUX.ZUM")).isDir());
        // The other samples are still copied.
        QVERIFY(QFile::exists(classe + QStringLiteral("/ZUM/ETRE.ZUM")));
    }

    // The write test uses a name of its own: what another left under a fixed name is no obstacle,
    // and a folder made by another at the same moment counts as made.
    void essai_et_creation_concurrents()
    {
        QTemporaryDir tmp;
        // A folder already stands at the fixed name "~essai.tmp"; the write test must still
        // succeed.
        QVERIFY(QDir().mkdir(tmp.filePath(QStringLiteral("~essai.tmp"))));
        QVERIFY(dossier_inscriptible(tmp.path()));
        // Afterwards only that folder remains, so the write test removed its own file.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList { "~essai.tmp" });
        const QString d = tmp.filePath(QStringLiteral("_groupes"));
        // Creating an existing folder succeeds, as it would when another process made it at the
        // same moment.
        QVERIFY(fichiers::creer_dossier(d));
        QVERIFY(fichiers::creer_dossier(d));
        ecrire(tmp.filePath(QStringLiteral("fichier")), "x");
        // A regular file under the name makes the creation fail.
        QVERIFY(!fichiers::creer_dossier(tmp.filePath(QStringLiteral("fichier"))));
    }
};

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(TstDossierClasse)
#include "tst_dossier_classe.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "common/c_fic.h"
#include "common/captions.h"
#include "common/etat_commun.h"
#include "common/global.h"
#include "common/mot_passe.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Qt Test cases for the shared helpers: text padding and edits, password scrambling and digests,
// path splitting, reading and appending files, loading the caption table and searching a list.
// Each slot ending in _data supplies the rows that the slot of the same name reads with QFETCH.
class TstAides : public QObject {
    Q_OBJECT

    static QString ecrire(const QTemporaryDir& d, const QString& nom, const QByteArray& octets)
    {
        // Writes the bytes into a file inside the temporary folder and returns its path even when
        // the open fails, so any test relying on it fails at its own later check.
        QFile f(d.filePath(nom));
        if (f.open(QIODevice::WriteOnly))
            f.write(octets);
        return f.fileName();
    }

private slots:
    // cadrer_gauche pads on the right and cadrer_droite on the left, up to n characters. Longer
    // text is cut to n, keeping the first characters on the left and the last on the right:
    // "abcdef" with 3 gives "abc" and "def". An n of 0 gives empty text, and empty text gives n
    // spaces.
    void cadrer_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("gauche");
        QTest::addColumn<QString>("droite");
        QTest::addRow("court") << "abc" << 5 << "abc  "
                               << "  abc";
        QTest::addRow("long") << "abcdef" << 3 << "abc"
                              << "def";
        QTest::addRow("zéro") << "abc" << 0 << ""
                              << "";
        QTest::addRow("vide") << "" << 2 << "  "
                              << "  ";
    }
    void cadrer()
    {
        QFETCH(QString, texte);
        QFETCH(int, n);
        QFETCH(QString, gauche);
        QFETCH(QString, droite);
        QCOMPARE(cadrer_gauche(texte, n), gauche);
        QCOMPARE(cadrer_droite(texte, n), droite);
    }

    void textes()
    {
        // Removing every quote from three quotes leaves an empty string, and the surrounding
        // quotes of a title are dropped.
        QCOMPARE(oter_caractere(QStringLiteral("\"\"\""), QStringLiteral("\"")), QString());
        QCOMPARE(
            oter_caractere(QStringLiteral("\"Les mois\""), QStringLiteral("\"")), QStringLiteral("Les mois"));
        // A two-character argument leaves "abab" unchanged, so oter_caractere does not remove a
        // plain substring.
        QCOMPARE(oter_caractere(QStringLiteral("abab"), QStringLiteral("ab")), QStringLiteral("abab"));
        // proteger_rtf turns braces into parentheses and the backslash into a bar, because RTF
        // reserves those characters.
        QCOMPARE(proteger_rtf(QStringLiteral("a{b}\\c")), QStringLiteral("a(b)|c"));
        QCOMPARE(remplacer_texte(QStringLiteral("a/b/c"), QStringLiteral("/"), QStringLiteral("\r\n")),
            QStringLiteral("a\r\nb\r\nc"));
    }

    // The rows cover empty text, plain letters, a space and punctuation, and letters outside
    // ASCII, among them œ and €.
    void brouillage_data()
    {
        QTest::addColumn<QString>("mot");
        QTest::addRow("vide") << "";
        QTest::addRow("lettres") << "Secret";
        QTest::addRow("espace et signes") << " !~{";
        QTest::addRow("accents") << "éÉœ€ÿ";
    }
    // brouiller with true scrambles and with false restores. The scrambled text must keep the
    // length, must differ from non-empty input, must hold no NUL character and must come back
    // unchanged.
    void brouillage()
    {
        QFETCH(QString, mot);
        const QString cache = brouiller(mot, true);
        QCOMPARE(cache.size(), mot.size());
        if (!mot.isEmpty())
            QVERIFY(cache != mot);
        for (QChar c : cache)
            QVERIFY(c.unicode() != 0); // every typed character keeps a code of 1 or more
        QCOMPARE(brouiller(cache, false), mot);
    }

    // dossier_parent is checked only for rows ending in a slash and partie_fichier only for the
    // others, so each row uses only one of the last two columns. A parent drops the last folder
    // and keeps the trailing slash, and the root stays "/". The file part is what follows the last
    // slash or a drive colon, as "A:y.txt" gives "y.txt".
    void chemins_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("parent");
        QTest::addRow("profond") << "/ecole/zumi/"
                                 << ""
                                 << "/ecole/";
        QTest::addRow("racine+1") << "/zumi/"
                                  << ""
                                  << "/";
        QTest::addRow("racine") << "/"
                                << ""
                                << "/";
        QTest::addRow("fichier") << "/x/y.txt"
                                 << "y.txt"
                                 << "/x/";
        QTest::addRow("lecteur") << "A:y.txt"
                                 << "y.txt"
                                 << "A:y.txt";
        QTest::addRow("nu") << "y.txt"
                            << "y.txt"
                            << "y.txt";
    }
    void chemins()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, fichier);
        QFETCH(QString, parent);
        if (chemin.endsWith(QLatin1Char('/')))
            QCOMPARE(dossier_parent(chemin), parent);
        else
            QCOMPARE(partie_fichier(chemin), fichier);
    }

    // lecture_seule has three answers: Absent, Non and Oui. fichier_existe is false for an empty
    // path and for a folder.
    void fichiers()
    {
        QTemporaryDir d;
        QCOMPARE(lecture_seule(d.filePath(QStringLiteral("absent"))), LectureSeule::Absent);
        QVERIFY(!fichier_existe(QString()));
        QVERIFY(!fichier_existe(d.path()));
        const QString f = ecrire(d, QStringLiteral("Liste.TXT"), "un\r\ndeux\nTrois\r\n\r\nfin");
        // The file was written as "Liste.TXT" and is found as "LISTE.txt", so the lookup ignores
        // case.
        QVERIFY(fichier_existe(d.filePath(QStringLiteral("LISTE.txt"))));
        QCOMPARE(lecture_seule(f), LectureSeule::Non);
        QFile::setPermissions(f, QFile::ReadOwner);
        QCOMPARE(lecture_seule(f), LectureSeule::Oui);
        // Lines split at CR LF or at a lone LF, and the empty line is kept, giving five entries. A
        // missing file gives an empty optional rather than an empty list.
        QCOMPARE(*lire_lignes(f), (QStringList { "un", "deux", "Trois", "", "fin" }));
        QCOMPARE(*lire_premiere_ligne(f), QStringLiteral("un"));
        QVERIFY(!lire_lignes(d.filePath(QStringLiteral("absent"))));

        QVERIFY(dossier_inscriptible(d.path()));
        // The writability probe must leave no ~essai.tmp file behind in the folder it tested.
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("~essai.tmp"))));
        QVERIFY(!dossier_inscriptible(d.filePath(QStringLiteral("absent"))));

        const QString n = d.filePath(QStringLiteral("n.txt"));
        // Each append adds CR LF, and é is written as the single byte E9, as in the 1252 row of
        // premiere_ligne_data.
        QVERIFY(ajouter_lignes(n, { QStringLiteral("é") }));
        QVERIFY(ajouter_lignes(n, { QStringLiteral("—") }));
        QFile lu(n);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        QCOMPARE(lu.readAll(), QByteArray("\xE9\r\n\x97\r\n"));
        // ecrire_lignes replaces the whole content, where ajouter_lignes added to it.
        QVERIFY(ecrire_lignes(n, { QStringLiteral("a") }));
        QCOMPARE(*lire_lignes(n), QStringList { QStringLiteral("a") });
        QString erreur;
        // A write into a missing folder returns false and fills the error text.
        QVERIFY(!ecrire_lignes(d.filePath(QStringLiteral("absent/x.txt")), { QStringLiteral("a") }, &erreur));
        QVERIFY(!erreur.isEmpty());
    }

    // A file cut short after its last line (no CR LF, or only the CR) keeps that line whole
    // and the new one starts a line of its own.
    void ajout_apres_fin_coupee_data()
    {
        QTest::addColumn<QByteArray>("avant");
        QTest::addColumn<QByteArray>("apres");
        // An empty "avant" means the file is never created, so the append must create it. A file
        // that ends in a lone LF is kept as it is, and only the new line gets CR LF.
        QTest::addRow("absent") << QByteArray() << QByteArray("neuf\r\n");
        QTest::addRow("fin normale") << QByteArray("a\r\n") << QByteArray("a\r\nneuf\r\n");
        QTest::addRow("sans fin de ligne") << QByteArray("a") << QByteArray("a\r\nneuf\r\n");
        QTest::addRow("coupe apres CR") << QByteArray("a\r") << QByteArray("a\r\nneuf\r\n");
        QTest::addRow("fin LF seule") << QByteArray("a\n") << QByteArray("a\nneuf\r\n");
    }
    void ajout_apres_fin_coupee()
    {
        QFETCH(QByteArray, avant);
        QFETCH(QByteArray, apres);
        QTemporaryDir d;
        const QString f = d.filePath(QStringLiteral("ZUM_0000.DAT"));
        // Writing empty bytes would still create the file, so the absent row skips the write.
        if (!avant.isEmpty())
            ecrire(d, QStringLiteral("ZUM_0000.DAT"), avant);
        QVERIFY(ajouter_lignes(f, { QStringLiteral("neuf") }));
        QFile lu(f);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        QCOMPARE(lu.readAll(), apres);
    }

    // Readers and the append open the name as given first, and look for another spelling only
    // when it is absent: that spelling is still the file read and added to, never a second file.
    void autre_graphie()
    {
        QTemporaryDir d;
        ecrire(d, QStringLiteral("zum_0000.dat"), "un\r\n");
        const QString demande = d.filePath(QStringLiteral("ZUM_0000.DAT"));
        QCOMPARE(lire_octets(demande), std::optional(QByteArray("un\r\n")));
        QCOMPARE(lire_premiere_ligne(demande), std::optional(QStringLiteral("un")));
        QVERIFY(ajouter_lignes(demande, { QStringLiteral("deux") }));
        // Only the lowercase file exists afterwards, so the append went to it rather than creating
        // ZUM_0000.DAT.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "zum_0000.dat" });
        QCOMPARE(lire_octets(demande), std::optional(QByteArray("un\r\ndeux\r\n")));

        // A folder of that name is nothing to read, nor to add to.
        QVERIFY(QDir(d.path()).mkdir(QStringLiteral("BILAN.RTF")));
        // The lowercase name is missing while BILAN.RTF exists as a folder, so the other-spelling
        // lookup lands on a folder and must refuse it.
        const QString dossier = d.filePath(QStringLiteral("bilan.rtf"));
        QVERIFY(!lire_octets(dossier));
        QVERIFY(!lire_premiere_ligne(dossier));
        QString erreur;
        QVERIFY(!ajouter_lignes(dossier, { QStringLiteral("x") }, &erreur));
        QVERIFY(!erreur.isEmpty());
        // The refused append left the folder in place as a folder.
        QVERIFY(QFileInfo(d.filePath(QStringLiteral("BILAN.RTF"))).isDir());
        QVERIFY(!lire_octets(d.filePath(QStringLiteral("absent"))));
        QVERIFY(!lire_premiere_ligne(d.filePath(QStringLiteral("absent"))));
    }

    void premiere_ligne_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QByteArray>("reste");
        // A line ends at CR LF, at LF or at a lone CR. In the CR row the rest of the buffer is
        // also expected to be used up, unlike the CR LF and LF rows. Bytes are read as
        // Windows-1252, as the 1252 row shows.
        QTest::addRow("CR LF") << QByteArray("un\r\ndeux\r\n") << "un" << QByteArray("deux\r\n");
        QTest::addRow("LF") << QByteArray("un\ndeux") << "un" << QByteArray("deux");
        QTest::addRow("CR") << QByteArray("un\rdeux\n") << "un" << QByteArray();
        QTest::addRow("sans fin") << QByteArray("seule") << "seule" << QByteArray();
        QTest::addRow("vide") << QByteArray() << "" << QByteArray();
        QTest::addRow("1252") << QByteArray("\xE9t\xE9 \x96 \x80\r\n") << "été – €" << QByteArray();
        // The line stops at 4095 characters and the read stops there too: of 5000 bytes of "a",
        // 4095 are taken and 905 stay, followed by CR LF and "b".
        QTest::addRow("longue: 4095 octets au plus")
            << QByteArray(5000, 'a') + "\r\nb" << QString(4095, QLatin1Char('a')) << QByteArray(905, 'a') + "\r\nb";
    }
    void premiere_ligne()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, ligne);
        QFETCH(QByteArray, reste);
        QBuffer b(&octets);
        QVERIFY(b.open(QIODevice::ReadOnly));
        // The :: prefix is needed because the slot has the same name as the function.
        QCOMPARE(::premiere_ligne(b), ligne);
        QCOMPARE(b.readAll(), reste); // only the first line was taken
        // The same line from the file, read with the system's own calls.
        QTemporaryDir d;
        // lire_premiere_ligne_exacte reads the file instead of a QBuffer and must give the same
        // line for every row.
        QCOMPARE(lire_premiere_ligne_exacte(ecrire(d, QStringLiteral("E.ZUM"), octets)), std::optional(ligne));
    }

    // A missing file, the temporary folder itself and a folder named like a data file all give an
    // empty optional.
    void premiere_ligne_illisible()
    {
        QTemporaryDir d;
        QVERIFY(!lire_premiere_ligne_exacte(d.filePath(QStringLiteral("absent.ZUM"))));
        QVERIFY(!lire_premiere_ligne_exacte(d.path()));
        QVERIFY(QDir(d.path()).mkdir(QStringLiteral("DOSSIER.ZUM")));
        QVERIFY(!lire_premiere_ligne_exacte(d.filePath(QStringLiteral("DOSSIER.ZUM"))));
    }

    void mot_passe_data()
    {
        QTest::addColumn<QString>("secours"); // the rescue password, set as its digest
        QTest::addColumn<QString>("mot_passe"); // the teacher password
        QTest::addColumn<bool>("empreinte"); // stored as a digest, else in clear (an older file)
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("accepte");
        auto ligne = [](const char* nom, const char* secours, const char* mot_passe, bool empreinte,
                         const char* reponse, bool accepte) {
            QTest::newRow(nom) << QString::fromUtf8(secours) << QString::fromUtf8(mot_passe) << empreinte
                               << QString::fromUtf8(reponse) << accepte;
        };
        // Answers match the teacher password without regard to case, accented capitals included,
        // whether it is stored as a digest or in clear.
        ligne("enseignant", "", "Chat", true, "cHAT", true);
        ligne("enseignant d'un ancien fichier", "", "Chat", false, "cHAT", true);
        ligne("enseignant accentué", "", "Élève", true, "éLÈVE", true);
        ligne("secours", "TUVALE", "Chat", true, "tuVale", true);
        ligne("secours accentué", "Élève", "Chat", true, "éLÈVE", true);
        // A rescue password in clear in a settings file is no rescue password.
        ligne("secours en clair", "=TUVALE", "Chat", true, "TUVALE", false);
        ligne("faux", "TUVALE", "Chat", true, "chien", false);
        // Blanks are not trimmed, so " chat" is refused.
        ligne("blancs gardés", "TUVALE", "Chat", true, " chat", false);
        // An empty answer is refused while a teacher password exists and accepted when there is
        // none.
        ligne("sans secours, vide", "", "Chat", true, "", false);
        ligne("sans mot de passe, vide", "TUVALE", "", true, "", true);
        // The "@" answer is replaced by the stored digest itself, which must not open the lock.
        ligne("l'empreinte n'est pas le mot de passe", "", "Chat", true, "@", false);
    }
    void mot_passe()
    {
        QFETCH(QString, secours);
        QFETCH(QString, mot_passe);
        QFETCH(bool, empreinte);
        QFETCH(QString, reponse);
        QFETCH(bool, accepte);
        EtatCommun etat;
        // A rescue value starting with '=' is stored as the rest of the text, not as a digest.
        // Empty stays a null QString, and anything else is stored as its digest.
        etat.reglages.mot_passe_secours = secours.startsWith(QLatin1Char('='))
            ? secours.mid(1)
            : secours.isEmpty() ? QString() : empreinte_mot_passe(secours);
        etat.mot_passe = empreinte ? forme_a_enregistrer(mot_passe) : mot_passe;
        QVERIFY(!empreinte || mot_passe.isEmpty() || est_empreinte(etat.mot_passe));
        // The stored digest must not contain the password, ignoring case. An empty password counts
        // as contained, so that case also expects true.
        QCOMPARE(etat.mot_passe.contains(mot_passe, Qt::CaseInsensitive), !empreinte || mot_passe.isEmpty());
        if (reponse == QLatin1String("@"))
            reponse = etat.mot_passe;
        QCOMPARE(mot_passe_accepte(etat, reponse), accepte);
    }

    // Two digests of one password differ (each has its own salt), and each is accepted.
    void empreintes_salees()
    {
        const QString a = empreinte_mot_passe(QStringLiteral("Soleil42"));
        const QString b = empreinte_mot_passe(QStringLiteral("Soleil42"));
        QVERIFY(est_empreinte(a) && est_empreinte(b));
        QVERIFY(a != b);
        // The digest check ignores case, as the teacher password check does.
        QVERIFY(mot_passe_correspond(a, QStringLiteral("soleil42")));
        QVERIFY(mot_passe_correspond(b, QStringLiteral("SOLEIL42")));
        QVERIFY(!mot_passe_correspond(a, QStringLiteral("Soleil43")));
    }

    void captions()
    {
        QTemporaryDir d;
        const QString f = ecrire(d, QStringLiteral("ZUMI.TXT"),
            "5 mot\r\n" // one digit: the text loses its first letter
            "6  entier\r\n"
            "12 douze\r\n"
            "007\r\n"
            "abc texte\r\n"
            "-12 moins\r\n"
            "000 zero\r\n"
            "    blancs\r\n"
            " 20   deux/lignes\r\n"
            "999 dernier\n" // LF only
            "030\x01\x02\xFF\x80 binaire\r\n"
            "1000 trop\r\n");
        TableCaptions t;
        // Loading a missing file afterwards must leave the table already loaded unchanged.
        t.charger_captions(f);
        t.charger_captions(d.filePath(QStringLiteral("absent.TXT")));
        // The number is read within the first three characters and the text starts at the fourth,
        // with leading blanks trimmed. So "5 mot" gives caption 5 with "ot", and "1000 trop" gives
        // caption 100 with "0 trop". A slash in the text becomes CR LF.
        QCOMPARE(t.texte_caption(5), QStringLiteral("ot"));
        QCOMPARE(t.texte_caption(6), QStringLiteral("entier"));
        QCOMPARE(t.texte_caption(12), QStringLiteral("douze"));
        QCOMPARE(t.texte_caption(7), QString());
        // "007" has no text, so its entry is kept as "007 " while its caption reads empty.
        QVERIFY(t.entrees().contains(QStringLiteral("007 ")));
        QCOMPARE(t.texte_caption(20), QStringLiteral("deux\r\nlignes"));
        QCOMPARE(t.texte_caption(999), QStringLiteral("dernier"));
        QCOMPARE(t.texte_caption(30), QStringLiteral("\x01\x02ÿ€ binaire"));
        QCOMPARE(t.texte_caption(100), QStringLiteral("0 trop"));
        for (int n : { 0, -12, 1000, 1 })
            QCOMPARE(t.texte_caption(n), QString());
        // Eight entries remain: 5, 6, 12, 7, 20, 999, 30 and 100. The rows numbered 0 or -12, the
        // row of letters and the blank row are dropped.
        QCOMPARE(t.entrees().size(), 8);

        // A long damaged line and a number given twice: no crash, one of the two is found.
        TableCaptions u;
        const QString g = ecrire(
            d, QStringLiteral("VOQ.TXT"), "040 un\r\n" + QByteArray(200000, 'x') + "\r\n040 deux\r\n");
        u.charger_captions(g);
        QVERIFY(u.texte_caption(40) == QLatin1String("un") || u.texte_caption(40) == QLatin1String("deux"));
        // A table that was never loaded answers with empty text.
        QCOMPARE(TableCaptions().texte_caption(10), QString());
    }

    // chercher_liste matches without regard to case. With n of 0 a key that starts an entry finds
    // it, so "C" finds "cc1" at 2. With n of 2, "cc" finds "cc1" but the longer "ccx" does not. An
    // n of -1 finds nothing, and -1 means not found.
    void chercher_data()
    {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("position");
        QTest::addRow("exacte") << "BB" << 0 << 1;
        QTest::addRow("casse") << "bb" << 0 << 1;
        QTest::addRow("prefixe") << "C" << 0 << 2;
        QTest::addRow("deux") << "cc" << 2 << 2;
        QTest::addRow("plus long que n") << "ccx" << 2 << -1;
        QTest::addRow("absente") << "ab" << 0 << -1;
        QTest::addRow("99") << "cc" << -1 << -1;
        QTest::addRow("fin") << "dd" << 0 << 3;
    }
    void chercher()
    {
        QFETCH(QString, cle);
        QFETCH(int, n);
        QFETCH(int, position);
        const QStringList liste { "aa", "bb", "cc1", "dd" };
        QCOMPARE(chercher_liste(liste, cle, n), position);
        // An empty list gives -1 for every row.
        QCOMPARE(chercher_liste({}, cle, n), -1);
    }
};

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstAides)
#include "tst_aides.moc"

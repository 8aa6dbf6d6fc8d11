// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "editor/lecture_editeur.h"
#include "paires.h"

#include <QtTest>

namespace {

// Lines joined with CR LF, each ended by one.
QByteArray fichier(const QList<QByteArray>& lignes)
{
    QByteArray f;
    for (const QByteArray& l : lignes)
        f += l + "\r\n";
    return f;
}

enum Mode { Simple, Dos, Utf8, Utf8Dos };

} // namespace

// QtTest runs each slot once per row added by its matching _data slot, and QTEST compares a value
// with the column of that name in the current row.
class tst_lecture_editeur : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
    void reglages_data();
    void reglages();
    void separateur_data();
    void separateur();
    void texte_ou_non_data();
    void texte_ou_non();
    void utf8_reconnu_data();
    void utf8_reconnu();
    void fichier_absent();
    void lu_entier_data();
    void lu_entier();
    void listes_de_tableur_data();
    void listes_de_tableur();
    void titre_et_colonnes_data();
    void titre_et_colonnes();
};

void tst_lecture_editeur::lecture_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<int>("non_placees");
    QTest::addColumn<int>("remplaces");

    // Even an empty file gives a full grid: lecture() checks the page and row counts on every row.
    QTest::addRow("empty file") << QByteArray() << int(Simple) << "" << QStringList() << 0 << 0;
    // Marker lines and separators take no row, so c|d is still 1.2 after @Aaide, and e|f opens
    // page 2 as 2.1.
    QTest::addRow("markers anywhere keep the row count")
        << fichier({ "T", "a|b", "@Aaide", "c|d", "@P1", "-----", "e|f" }) << int(Simple) << "T"
        << QStringList { "1.1=a|b", "1.2=c|d", "2.1=e|f" } << 0 << 0;
    // Unlike a marker, a blank line uses up a row: c|d lands on 1.3.
    QTest::addRow("a blank line takes a row") << fichier({ "T", "a|b", "", "c|d" }) << int(Simple) << "T"
                                              << QStringList { "1.1=a|b", "1.3=c|d" } << 0 << 0;
    // A three-dash line also breaks the page, so page 2 stays empty and c|d is 3.1.
    QTest::addRow("two separators in a row leave an empty page")
        << fichier({ "T", "a|b", "-----", "---", "c|d" }) << int(Simple) << "T"
        << QStringList { "1.1=a|b", "3.1=c|d" } << 0 << 0;

    // Fourteen pair lines g1|d to g14|d go on page 1, while only the first twelve are expected
    // back.
    QList<QByteArray> quatorze { "T" };
    QStringList douze;
    for (int i = 1; i <= 14; ++i) {
        quatorze << QByteArray("g") + QByteArray::number(i) + "|d";
        if (i <= 12)
            douze << QStringLiteral("1.%1=g%1|d").arg(i);
    }
    // The two lines past the twelfth go into non_placees; the blank line and separator still open
    // page 2 for x|y.
    QTest::addRow("14 lines on a page: the first 12 kept, 2 counted")
        << fichier(quatorze + QList<QByteArray> { "", "-----", "x|y" }) << int(Simple) << "T"
        << (douze + QStringList { "2.1=x|y" }) << 2 << 0;

    // Each pN|q line is followed by a separator, so pN sits on page N; the expected list keeps
    // pages 1 to 10.
    QList<QByteArray> onze { "T" };
    QStringList dix;
    for (int p = 1; p <= 11; ++p) {
        onze << QByteArray("p") + QByteArray::number(p) + "|q"
             << "-----";
        if (p <= 10)
            dix << QStringLiteral("%1.1=p%1|q").arg(p);
    }
    // Trace: p11|q is on page 11, then two separators put z|w on page 13. Both are unplaced, so
    // non_placees is 2, and @P2 takes no row.
    QTest::addRow("an 11th page is counted, page 10 untouched")
        << fichier(onze + QList<QByteArray> { "-----", "z|w", "@P2" }) << int(Simple) << "T" << dix << 2 << 0;

    // With convertir off, the backslash stays as it is and no bar is added; the expected strings
    // show the single-byte decoding used.
    QTest::addRow("without conversion a DOS file keeps its bytes and no bar")
        << fichier({ "\x82t\x82", "ch\x8avre\\goat" }) << int(Simple) << QString::fromUtf8("‚t‚")
        << QStringList { QString::fromUtf8("1.1=ch\u0160vre\\goat") } << 0 << 0;
    // With convertir on, the title keeps its slash; only pair lines have a separator changed.
    QTest::addRow("DOS: backslash, cp850 accents, title not split")
        << fichier({ "\x82t\x82/hiver", "ch\x8avre\\goat" }) << int(Dos) << QString::fromUtf8("été/hiver")
        << QStringList { QString::fromUtf8("1.1=chèvre|goat") } << 0 << 0;
    QTest::addRow("DOS: first slash when there is no backslash")
        << fichier({ "T", "a/b/c" }) << int(Dos) << "T" << QStringList { "1.1=a|b/c" } << 0 << 0;
    // The backslash is preferred even when a slash comes before it.
    QTest::addRow("DOS: the backslash wins wherever the slash stands")
        << fichier({ "T", "a/b\\c" }) << int(Dos) << "T" << QStringList { "1.1=a/b|c" } << 0 << 0;
    // Each of the two bytes with no counterpart becomes '?', and caracteres_remplaces counts 2.
    QTest::addRow("DOS: box drawing has no Windows-1252 byte")
        << fichier({ "T", "a\\b\xc4\xc4" }) << int(Dos) << "T" << QStringList { "1.1=a|b??" } << 0 << 2;

    const QByteArray utf8
        = fichier({ "\xc3\x89t\xc3\xa9", "ch\xc3\xa8vre|goat", "c\xc5\x93ur|heart \xe2\x82\xac" });
    const QStringList accents { QString::fromUtf8("1.1=chèvre|goat"), QString::fromUtf8("1.2=cœur|heart €") };
    QTest::addRow("UTF-8 read as UTF-8")
        << utf8 << int(Utf8) << QString::fromUtf8("Été") << accents << 0 << 0;
    // The leading UTF-8 signature is dropped, so the title is just T; with both options, only the
    // separator is converted.
    QTest::addRow("UTF-8 with the conversion box: separators only")
        << fichier({ "\xef\xbb\xbfT", "\xc3\xa9t\xc3\xa9\\summer" }) << int(Utf8Dos) << "T"
        << QStringList { QString::fromUtf8("1.1=été|summer") } << 0 << 0;
    // Three characters are replaced, one per '?' in the expected pair, so remplaces is 3.
    QTest::addRow("UTF-8: characters Windows-1252 lacks are replaced and counted")
        << fichier({ "T", "\xce\xb1|alpha \xe2\x86\x92 \xce\xb2" }) << int(Utf8) << "T"
        << QStringList { "1.1=?|alpha ? ?" } << 0 << 3;
    // Two UTF-16 units, one character: one '?' and one count.
    QTest::addRow("UTF-8: an emoji is one character")
        << fichier({ "T", "\xf0\x9f\x98\x80|smile" }) << int(Utf8) << "T" << QStringList { "1.1=?|smile" }
        << 0 << 1;
    // These bytes are not valid UTF-8, so they are read as single-byte text even when UTF-8 is
    // accepted.
    QTest::addRow("Windows-1252 accents are not taken for UTF-8")
        << fichier({ "\xc9t\xe9", "ch\xe8vre|goat" }) << int(Utf8) << QString::fromUtf8("Été")
        << QStringList { QString::fromUtf8("1.1=chèvre|goat") } << 0 << 0;
}

void tst_lecture_editeur::lecture()
{
    QFETCH(QByteArray, octets);
    QFETCH(int, mode);
    OptionsLecture options;
    // The row's mode maps onto two flags: Simple sets neither, Dos sets only convertir, Utf8 only
    // accepter_utf8, and Utf8Dos sets both.
    options.convertir = mode == Dos || mode == Utf8Dos;
    options.accepter_utf8 = mode == Utf8 || mode == Utf8Dos;
    const LectureEditeur l = lire_exercice_editeur(octets, options);
    QTEST(l.contenu.titre, "titre");
    QTEST(paires(l.contenu), "lignes");
    QTEST(l.lignes_non_placees, "non_placees");
    QTEST(l.caracteres_remplaces, "remplaces");
    // Whatever the input, the grid is always pages_max pages of paires_max entries each, with
    // empty strings filling the gaps.
    QCOMPARE(l.contenu.pages.size(), pages_max);
    for (const QStringList& p : l.contenu.pages)
        QCOMPARE(p.size(), paires_max);
}

void tst_lecture_editeur::reglages_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<int>("police");
    QTest::addColumn<bool>("gras");
    QTest::addColumn<int>("taille");
    QTest::addColumn<QString>("aide");
    QTest::addColumn<QString>("consigne");
    // With no markers, police 0, gras true and taille 1 come back, along with empty help and
    // instruction texts.
    QTest::addRow("no markers: the editor's defaults") << fichier({ "T" }) << 0 << true << 1 << ""
                                                       << "";
    // A digit out of range leaves the setting at its default.
    QTest::addRow("@P9 and @T9 change nothing") << fichier({ "T", "@P9", "@T9" }) << 0 << true << 1 << ""
                                                << "";
    // Only the last digit is read: @P12 gives police 2 and @T20 gives taille 0, while @G2 leaves
    // bold on.
    QTest::addRow("last digit counts") << fichier({ "T", "@P12", "@G2", "@T20" }) << 2 << true << 0 << ""
                                       << "";
    QTest::addRow("bold off only with 0") << fichier({ "T", "@G0" }) << 0 << false << 1 << ""
                                          << "";
    // Help lines are joined with CR LF, and an empty @A keeps its empty line; a later @C replaces
    // an earlier one.
    QTest::addRow("three help lines, the last @C wins")
        << fichier({ "T", "@Aun", "@A", "@Atrois", "@Cpremiere", "@Cseconde" }) << 0 << true << 1
        << "un\r\n\r\ntrois"
        << "seconde";
    QTest::addRow("DOS: a help line's first slash becomes a bar")
        << fichier({ "T", "@Aun/deux" }) << 0 << true << 1 << "un|deux"
        << "";
}

void tst_lecture_editeur::reglages()
{
    QFETCH(QByteArray, octets);
    // Only rows whose tag begins with DOS are read with conversion on, so no extra column is
    // needed.
    const bool dos = QByteArray(QTest::currentDataTag()).startsWith("DOS");
    const ContenuExercice c = lire_exercice(octets, dos);
    QTEST(c.police, "police");
    QTEST(c.gras, "gras");
    QTEST(c.taille, "taille");
    QTEST(c.aide, "aide");
    QTEST(c.consigne, "consigne");
}

void tst_lecture_editeur::separateur_data()
{
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("resultat");
    QTest::addRow("backslash") << "left\\right"
                               << "left|right";
    QTest::addRow("slash") << "a/b/c"
                           << "a|b/c";
    QTest::addRow("backslash before slash") << "a/b\\c"
                                            << "a/b|c";
    QTest::addRow("only the first backslash") << "a\\b\\c"
                                              << "a|b\\c";
    // A line that already has a bar is returned unchanged.
    QTest::addRow("neither") << "a|b"
                             << "a|b";
    // A separator line is not exempt: its slash is turned into a bar too.
    QTest::addRow("page break") << "---/"
                                << "---|";
}

void tst_lecture_editeur::separateur()
{
    QFETCH(QString, ligne);
    QTEST(changer_separateur(ligne), "resultat");
}

void tst_lecture_editeur::texte_ou_non_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<bool>("texte");
    QTest::addRow("exercise") << fichier({ "T", "a|b", "-----", "@P0" }) << true;
    QTest::addRow("empty") << QByteArray() << true;
    QTest::addRow("tabs and a form feed") << QByteArray("T\r\na\tb\f\r\n") << true;
    // The end-of-file mark and one stray control byte are tolerated in otherwise plain text.
    QTest::addRow("DOS end-of-file mark") << QByteArray("T\r\nch\x8avre\\goat\r\n\x1a") << true;
    QTest::addRow("one stray control character") << QByteArray("Titre\r\nchat|cat\x01\r\n") << true;
    // The explicit length keeps the NUL and the bytes after it; the C-string constructor would
    // stop at the NUL.
    QTest::addRow("a NUL byte") << QByteArray("T\r\na|b\0\r\n", 9) << false;
    QTest::addRow("picture header") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false;
    QTest::addRow("UTF-16 text") << QByteArray("\xff\xfeT\0\r\0\n\0", 8) << false;
    // Eight control bytes out of ten mark the data as not text.
    QTest::addRow("mostly control characters") << QByteArray("\x01\x02\x03\x04"
                                                             "ab"
                                                             "\x05\x06\x07\x08")
                                               << false;
}

void tst_lecture_editeur::texte_ou_non()
{
    QFETCH(QByteArray, octets);
    QTEST(octets_texte(octets), "texte");
}

void tst_lecture_editeur::utf8_reconnu_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<bool>("utf8");
    // Plain ASCII does not count as UTF-8: only a valid multibyte sequence does.
    QTest::addRow("ASCII only") << QByteArray("abc|def") << false;
    QTest::addRow("UTF-8 accent") << QByteArray("\xc3\xa9") << true;
    QTest::addRow("Windows-1252 accent") << QByteArray("\xe9t\xe9") << false;
    // A lead byte with its continuation byte missing fails the check.
    QTest::addRow("cut sequence") << QByteArray("abc\xc3") << false;
    QTest::addRow("empty") << QByteArray() << false;
}

void tst_lecture_editeur::utf8_reconnu()
{
    QFETCH(QByteArray, octets);
    QTEST(texte_utf8(octets), "utf8");
}

void tst_lecture_editeur::fichier_absent()
{
    // A missing path, an empty path and a folder all give an empty result.
    QVERIFY(!lire_exercice_editeur_fichier(QStringLiteral("/nulle/part/ABSENT.ZUM")));
    QVERIFY(!lire_exercice_editeur_fichier(QString()));
    const auto dossier = lire_exercice_editeur_fichier(QStringLiteral(ZUMI_DONNEES_TEST));
    QVERIFY(!dossier);
}

// Whether saving over the file could lose something it holds.
void tst_lecture_editeur::lu_entier_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<int>("ignorees");
    QTest::addColumn<bool>("entier");
    // Every marker kind plus a separator, all recognised, leave nothing ignored, so saving loses
    // nothing.
    QTest::addRow("an exercise") << QByteArray(
        "T\r\na|b\r\n---\r\nc|d\r\n@C x\r\n@P1\r\n@G0\r\n@T2\r\n@Aaide\r\n")
                                 << false << 0 << true;
    QTest::addRow("blank lines count for nothing")
        << QByteArray("T\r\n\r\n  \r\na|b\r\n") << false << 0 << true;
    // A line with no bar is both counted in lignes_ignorees and enough to make entier() false.
    QTest::addRow("a line without a bar") << QByteArray("T\r\nchat,cat\r\na|b\r\n") << false << 1 << false;
    // The row expects no ignored line, since each line has a bar with one empty side, and still
    // expects entier() false.
    QTest::addRow("a half pair") << QByteArray("T\r\nchat| \r\n|dog\r\n") << false << 0 << false;
    QTest::addRow("an unknown marker") << QByteArray("T\r\na|b\r\n@X1\r\n") << false << 1 << false;
    // The signature makes entier() false even though nothing is ignored.
    QTest::addRow("a signature") << QByteArray("\xEF\xBB\xBFT\xe9\r\na|b\r\n") << false << 0 << false;
    QTest::addRow("UTF-8") << QByteArray("T\xc3\xa9\r\na|b\r\n") << true << 0 << false;
    QTest::addRow("a spreadsheet's list") << QByteArray("T\r\na;b\r\nc;d\r\n") << true << 0 << false;
    QTest::addRow("a character replaced")
        << QByteArray("T\xc3\xa9\xe2\x98\x83\r\na|b\r\n") << true << 0 << false;
}

void tst_lecture_editeur::lu_entier()
{
    QFETCH(QByteArray, octets);
    QFETCH(bool, utf8);
    OptionsLecture options;
    options.accepter_utf8 = utf8;
    options.accepter_tableur = utf8;
    // The utf8 column turns on both UTF-8 and spreadsheet reading, so one column covers the last
    // three rows.
    const LectureEditeur l = lire_exercice_editeur(octets, options);
    QTEST(l.lignes_ignorees, "ignorees");
    QTEST(l.entier(), "entier");
    // The title may start neither with the signature character nor with its three bytes read as
    // single-byte characters.
    QVERIFY(!l.contenu.titre.startsWith(QChar(0xFEFF)));
    QVERIFY(!l.contenu.titre.startsWith(QString::fromUtf8("ï»¿")));
}

namespace {

QByteArray donnee(const QString& nom)
{
    QFile f(QStringLiteral(ZUMI_DONNEES_TEST "/editor/") + nom);
    // An unreadable file gives an empty array, which makes the QVERIFY on the signature in
    // listes_de_tableur_data fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// UTF-16LE bytes as big-endian ones.
QByteArray permuter(QByteArray o)
{
    // Each pair of bytes is swapped, the signature included; a final odd byte stays where it is.
    for (qsizetype i = 0; i + 1 < o.size(); i += 2)
        std::swap(o[i], o[i + 1]);
    return o;
}

} // namespace

// One list written by a spreadsheet in several forms gives the same exercise: UTF-16 with or
// without a signature, either byte order, tabs or semicolons, and UTF-8; French typography
// (U+202F inside « » and before ?) becomes the no-break space, counted apart.
void tst_lecture_editeur::listes_de_tableur_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<bool>("utf16");
    const QByteArray le = donnee("genres_utf16.txt");
    QVERIFY(le.startsWith("\xff\xfe"));
    QTest::addRow("UTF-16LE, tabs (Unicode text)") << le << true;
    QTest::addRow("UTF-16LE, semicolons") << donnee("genres_utf16.csv") << true;
    QTest::addRow("UTF-16BE") << permuter(le) << true;
    // mid(2) drops the two signature bytes, so the encoding must be found without them.
    QTest::addRow("UTF-16LE without a signature") << le.mid(2) << true;
    QTest::addRow("UTF-16BE without a signature") << permuter(le.mid(2)) << true;
    // As a spreadsheet on Windows writes it: CR LF line ends.
    const QString texte
        = QString::fromUtf16(reinterpret_cast<const char16_t*>(le.constData() + 2), (le.size() - 2) / 2);
    // The copy is needed because replace() changes the string it is called on.
    const QString crlf = QString(texte).replace("\n", "\r\n");
    QTest::addRow("UTF-16LE, CR LF") << QByteArray("\xff\xfe")
            + QByteArray(reinterpret_cast<const char*>(crlf.utf16()), crlf.size() * 2)
                                     << true;
    QTest::addRow("UTF-8, semicolons") << donnee("genres_utf8.csv") << false;
}

void tst_lecture_editeur::listes_de_tableur()
{
    QFETCH(QByteArray, octets);
    QFETCH(bool, utf16);
    // octets_editeur must accept every form before it is read.
    QVERIFY(octets_editeur(octets));
    OptionsLecture options;
    options.accepter_utf8 = true;
    options.accepter_tableur = true;
    // titre_tableur is only a fallback: the expected title comes from the file's first row.
    options.titre_tableur = "fichier";
    const LectureEditeur l = lire_exercice_editeur(octets, options);
    QCOMPARE(l.lu_en_utf16, utf16);
    QVERIFY(!l.separateur_tableur.isNull());
    QCOMPARE(l.contenu.titre, QString::fromUtf8("Le masculin et le féminin"));
    // The second row, taken as headings, is reported in entete and still kept as pair 1.1.
    QCOMPARE(l.entete, (QStringList { "Masculin", QString::fromUtf8("Féminin") }));
    const QString nb(QChar(0xA0));
    QCOMPARE(paires(l.contenu),
        (QStringList { QString::fromUtf8("1.1=Masculin|Féminin"), QString::fromUtf8("1.2=un bœuf|une vache"),
            QString::fromUtf8("1.3=«") + nb + "le chat" + nb + QString::fromUtf8("»|«") + nb + "la chatte"
                + nb + QString::fromUtf8("»"),
            QString::fromUtf8("1.4=un élève|une élève"), QString::fromUtf8("1.5=le père|la mère"),
            QString::fromUtf8("1.6=Où est-il") + nb + QString::fromUtf8("?|Où est-elle") + nb + "?" }));
    // Trace: the guillemet pair holds four no-break spaces and the question pair two, so 6 are
    // counted apart from replaced characters.
    QCOMPARE(l.caracteres_equivalents, 6);
    QCOMPARE(l.caracteres_remplaces, 0);
    QVERIFY(!l.entier());
    // The teacher says the first row is headings.
    options.entete_ecartee = true;
    // With the heading row set aside, five pairs remain and the beef pair moves up to 1.1.
    const LectureEditeur sans = lire_exercice_editeur(octets, options);
    QCOMPARE(sans.paires_tableur, 5);
    QCOMPARE(paires(sans.contenu).first(), QString::fromUtf8("1.1=un bœuf|une vache"));
}

void tst_lecture_editeur::titre_et_colonnes_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<int>("en_trop");
    QTest::addColumn<int>("paires");
    // A title in A1 with B1 empty, or in B1 with A1 empty, is taken as the title.
    QTest::addRow("title in A1") << QByteArray("Animaux;\r\nchat;cat\r\nchien;dog\r\n") << "Animaux" << 0
                                 << 2;
    QTest::addRow("title in B1, A1 empty")
        << QByteArray(";Animaux\r\nchat;cat\r\nchien;dog\r\n") << "Animaux" << 0 << 2;
    // With no title row, the title is titre_tableur and both lines are pairs.
    QTest::addRow("no title row") << QByteArray("chat;cat\r\nchien;dog\r\n") << "fichier" << 0 << 2;
    // Trace: Katze and Pferd fill the third column while chien's third cell is empty, so
    // colonnes_en_trop is 2, with 3 pairs.
    QTest::addRow("a third column") << QByteArray(
        "T;\r\nchat;cat;Katze\r\nchien;dog;\r\ncheval;horse;Pferd\r\n")
                                    << "T" << 2 << 3;
    QTest::addRow("an emoji counts once")
        << QByteArray("T;\r\nchat \xf0\x9f\x90\x88;cat\r\nchien;dog\r\n") << "T" << 0 << 2;
}

void tst_lecture_editeur::titre_et_colonnes()
{
    QFETCH(QByteArray, octets);
    OptionsLecture options;
    options.accepter_utf8 = true;
    options.accepter_tableur = true;
    options.titre_tableur = "fichier";
    const LectureEditeur l = lire_exercice_editeur(octets, options);
    QTEST(l.contenu.titre, "titre");
    QTEST(l.colonnes_en_trop, "en_trop");
    QTEST(l.paires_tableur, "paires");
    QVERIFY(l.entete.isEmpty());
    // Only the emoji row holds a 0xF0 lead byte, so the expected count is derived from the bytes:
    // 1 there and 0 elsewhere.
    QCOMPARE(l.caracteres_remplaces, octets.contains("\xf0") ? 1 : 0);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(tst_lecture_editeur)
#include "tst_lecture_editeur.moc"

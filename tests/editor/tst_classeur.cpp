// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Workbooks read as a teacher's spreadsheet shows them: files written by LibreOffice Calc, parts
// written as other spreadsheets write them, and files that are damaged, protected or swollen.
#include "editor/classeur.h"
#include "editor/lecture_editeur.h"
#include "platform/cp1252.h"

#include <QFile>
#include <QtTest>

namespace {

// Fixture folder under the test data root. `fichier` appends a bare name to it, so the trailing
// slash is needed.
const QString donnees = QStringLiteral(ZUMI_DONNEES_TEST "/editor/classeur/");

// Reads a whole fixture. A missing or unreadable file stops the run with qFatal instead of failing
// one row, because every comparison made on empty bytes would mean nothing.
QByteArray fichier(const QString& nom)
{
    QFile f(donnees + nom);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(nom));
    return f.readAll();
}

using Rangees = QList<QStringList>;

// The rows of liste.fods as Calc shows them (sheet "Liste"; the second sheet is not read).
Rangees rangees_liste()
{
    // U+202F, the narrow no-break space that frames the French quotes. At workbook level it must
    // come through unchanged. memes_paires_que_le_csv shows what it becomes in the exercise file.
    const QString e = QString(QChar(0x202F));
    // The rows keep what the sheet holds: the doubled space, the empty first cell and the third
    // column all come out of the reader. The third column disappears only later, when rows become
    // pairs, as the expected page in memes_paires_que_le_csv shows.
    return {
        { "Masculin et féminin" },
        { "Masculin", "Féminin" },
        { "le chat", "la chatte" },
        { "le bœuf", "la vache" },
        { "«" + e + "non" + e + "»", "«" + e + "oui" + e + "»" },
        { "le maître", "la maîtresse" },
        { "3,5", "trois et demi" },
        { "un lion", "une lionne" },
        { "le  héros", "l'héroïne" },
        { "", "la louve seule" },
        { "le loup", "la louve", "3e colonne" },
    };
}

// The same options are passed to every call of lire_exercice_editeur here, so the CSV and the
// workbooks are read under one set of rules. Conversion, UTF-8 and spreadsheet input are all
// allowed, and titre_tableur is "liste".
OptionsLecture import()
{
    OptionsLecture o;
    o.convertir = true;
    o.accepter_utf8 = true;
    o.accepter_tableur = true;
    o.titre_tableur = QStringLiteral("liste");
    return o;
}

// Opening of a content.xml, down to the start of one table named "F". The rows that ods() and
// trop_profond put after it may use only the namespaces declared here.
const char* ods_debut = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0">
<office:body><office:spreadsheet><table:table table:name="F">)";
// Closes, in reverse order, exactly the elements ods_debut opened.
const char* ods_fin = "</table:table></office:spreadsheet></office:body></office:document-content>";

// Builds an unpacked content.xml whose single table holds `rangees`. Having no zip around it, it
// goes to lire_contenu_ods and never to lire.
QByteArray ods(const QByteArray& rangees)
{
    return QByteArray(ods_debut) + rangees + ods_fin;
}

// A bare worksheet part. Its shared strings and styles are passed separately to lire_feuille_xlsx,
// so each row can name exactly the strings it indexes.
QByteArray feuille(const QByteArray& rangees)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        + rangees + "</sheetData></worksheet>";
}

} // namespace

class tst_classeur : public QObject {
    Q_OBJECT
private slots:
    void fichiers_de_calc_data();
    void fichiers_de_calc();
    void memes_paires_que_le_csv_data();
    void memes_paires_que_le_csv();
    void refus_data();
    void refus();
    void contenu_ods_data();
    void contenu_ods();
    void repetitions_bornees_data();
    void repetitions_bornees();
    void feuille_xlsx_data();
    void feuille_xlsx();
    void chaines_partagees();
    void nombres_montres_data();
    void nombres_montres();
    void dates_comme_le_tableur();
    void formules_sans_valeur();
    void trop_profond_data();
    void trop_profond();
    void fichiers_hostiles_data();
    void fichiers_hostiles();
    void caracteres_comptes_data();
    void caracteres_comptes();
};

// Both fixtures are one sheet that Calc saved in two formats, so one expected table,
// rangees_liste, serves both rows.
void tst_classeur::fichiers_de_calc_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addRow("ods") << "liste.ods";
    QTest::addRow("xlsx") << "liste.xlsx";
}

void tst_classeur::fichiers_de_calc()
{
    QFETCH(QString, nom);
    const QByteArray octets = fichier(nom);
    // peut_etre_classeur is only the sniff. lire must then agree, reporting no error.
    QVERIFY(classeur::peut_etre_classeur(octets));
    const classeur::Lecture l = classeur::lire(octets);
    QCOMPARE(l.erreur, classeur::Erreur::Aucune);
    // tronque would mean a cap cut the rows. This small sheet must come through whole.
    QVERIFY(!l.tronque);
    QCOMPARE(l.lignes, rangees_liste());
}

// A workbook's rows go through the same rules as the CSV Calc writes of the same sheet: the
// exercise is the same, title, pairs and counts.
void tst_classeur::memes_paires_que_le_csv_data()
{
    // Reuses the ods and xlsx rows, so each workbook is held against the one CSV.
    fichiers_de_calc_data();
}

void tst_classeur::memes_paires_que_le_csv()
{
    QFETCH(QString, nom);
    // Checks the fixture itself. Calc's French CSV uses ";", and a comma-separated liste.csv would
    // make every comparison below test something else.
    const LectureEditeur csv = lire_exercice_editeur(fichier("liste.csv"), import());
    QCOMPARE(QString(csv.separateur_tableur), QStringLiteral(";"));
    const LectureEditeur l = lire_exercice_editeur(fichier(nom), import());
    // classeur is set only when the bytes were taken as a workbook. separateur_tableur stays null
    // because no text separator was involved.
    QVERIFY(l.classeur);
    QCOMPARE(*l.classeur, classeur::Erreur::Aucune);
    QVERIFY(l.separateur_tableur.isNull());
    QCOMPARE(l.contenu.titre, QStringLiteral("Masculin et féminin"));
    QCOMPARE(l.contenu.titre, csv.contenu.titre);
    QCOMPARE(l.contenu.pages, csv.contenu.pages);
    QCOMPARE(l.paires_tableur, csv.paires_tableur);
    QCOMPARE(l.caracteres_remplaces, csv.caracteres_remplaces);
    // What both give, as the exercise file will hold it: the narrow no-break spaces of the
    // French quotes written as the no-break space, the only one Windows-1252 has.
    QStringList page(paires_max);
    // Windows-1252 bytes, decoded back so that strings are compared. The expected lines include
    // the kept double space, the leading bar of the row whose left cell is empty, and the last row
    // without its third column. The first sheet row became the title, so the list starts at the
    // column headings.
    const char* const attendues[] = { "Masculin|F\xe9minin", "le chat|la chatte", "le b\x9cuf|la vache",
        "\xab\xa0non\xa0\xbb|\xab\xa0oui\xa0\xbb", "le ma\xeetre|la ma\xeetresse", "3,5|trois et demi",
        "un lion|une lionne", "le  h\xe9ros|l'h\xe9ro\xefne", "|la louve seule", "le loup|la louve" };
    // Fills only the first ten entries. The rest keep the empty strings QStringList(paires_max)
    // made, so any extra pair in the page fails the comparison.
    for (qsizetype i = 0; i < qsizetype(std::size(attendues)); ++i)
        page[i] = cp1252::decoder(QByteArray(attendues[i]));
    QCOMPARE(l.contenu.pages[0], page);
    // Four: the quotes row holds U+202F twice in each of its two cells, and each becomes the
    // no-break space. œ, « and the accented letters exist in Windows-1252, as the bytes above
    // show, so they are not counted.
    QCOMPARE(l.caracteres_equivalents, 4);
}

void tst_classeur::refus_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<classeur::Erreur>("attendu");
    const QByteArray ods = fichier("liste.ods");
    const QByteArray xlsx = fichier("liste.xlsx");
    // Keeping the first half drops the end of the zip archive, where its directory lies, so the
    // package cannot be opened at all.
    QTest::addRow("ods cut short") << ods.left(ods.size() / 2) << classeur::Erreur::Endommage;
    // Losing only the last 100 bytes already removes the zip's end record, which is shorter than
    // that, so the xlsx must also be called damaged.
    QTest::addRow("xlsx cut short") << xlsx.left(xlsx.size() - 100) << classeur::Erreur::Endommage;
    QByteArray abime = ods;
    // A byte of the packed content.xml changed: its check sum no longer matches.
    const qsizetype contenu = abime.indexOf("content.xml");
    // indexOf returns the first occurrence, the name in the entry's local header, which comes
    // before the packed data. An XOR with 0x55 changes the byte whatever its value was.
    abime[contenu + 200] = char(abime[contenu + 200] ^ 0x55);
    QTest::addRow("ods with a changed byte") << abime << classeur::Erreur::Endommage;
    QTest::addRow("ods with a password") << fichier("protege.ods") << classeur::Erreur::Chiffre;
    QTest::addRow("xlsx with a password") << fichier("protege.xlsx") << classeur::Erreur::Chiffre;
    // An archive that is well formed but too large once unpacked has its own reason, TropGrand,
    // distinct from Endommage.
    QTest::addRow("content.xml unpacking to 70 MB") << fichier("bombe.ods") << classeur::Erreur::TropGrand;
    // An OpenDocument text is also a valid package. It is refused for what it holds, not for how
    // it is packed.
    QTest::addRow("word-processor file") << fichier("texte.odt") << classeur::Erreur::PasClasseur;
    // Eight signature bytes followed by 600 filler bytes, so the refusal cannot come from the
    // input merely being short.
    QTest::addRow("old binary workbook") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
            + QByteArray(600, 'x') << classeur::Erreur::PasClasseur;
    QTest::addRow("text") << QByteArray("chat;chatte\r\n") << classeur::Erreur::PasClasseur;
    // Four bytes of zip signature alone count as no workbook at all, not as a damaged one.
    QTest::addRow("zip signature alone") << QByteArray("PK\x03\x04", 4) << classeur::Erreur::PasClasseur;
}

void tst_classeur::refus()
{
    QFETCH(QByteArray, octets);
    QFETCH(classeur::Erreur, attendu);
    const classeur::Lecture l = classeur::lire(octets);
    QCOMPARE(l.erreur, attendu);
    // Every refusal leaves no rows, not even the part of a damaged file read before the fault.
    QVERIFY(l.lignes.isEmpty());
    // Through the editor's reader: nothing placed, and the reason kept for the message.
    const LectureEditeur e = lire_exercice_editeur(octets, import());
    // PasClasseur leaves e.classeur unset: there is no workbook reason for the editor to report.
    // Every other reason is kept for the message, with no pair placed and no title.
    if (attendu == classeur::Erreur::PasClasseur) {
        QVERIFY(!e.classeur);
    } else {
        QVERIFY(e.classeur);
        QCOMPARE(*e.classeur, attendu);
        QCOMPARE(e.paires_tableur, 0);
        QVERIFY(e.contenu.titre.isEmpty());
    }
}

void tst_classeur::contenu_ods_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<Rangees>("attendu");
    // Header-row and row-group wrappers add no row of their own. Their rows come out in document
    // order.
    QTest::addRow("row groups and header rows") << ods(
        "<table:table-header-rows><table:table-row><table:table-cell><text:p>a</text:p></table:table-cell>"
        "</table:table-row></table:table-header-rows><table:table-row-group><table:table-row>"
        "<table:table-cell><text:p>b</text:p></table:table-cell></table:table-row></table:table-row-group>")
                                                << Rangees { { "a" }, { "b" } };
    // The merged cell spans two columns and its covered cell takes the second, read as empty, so
    // "c" lands in the third column.
    QTest::addRow("covered cell of a merge keeps its column") << ods(
        "<table:table-row><table:table-cell table:number-columns-spanned=\"2\"><text:p>a</text:p>"
        "</table:table-cell><table:covered-table-cell/><table:table-cell><text:p>c</text:p>"
        "</table:table-cell></table:table-row>") << Rangees { { "a", "", "c" } };
    // number-columns-repeated on a filled cell copies its text into each repeated column.
    QTest::addRow("repeated filled cell")
        << ods("<table:table-row><table:table-cell table:number-columns-repeated=\"2\"><text:p>x</text:p>"
               "</table:table-cell></table:table-row>")
        << Rangees { { "x", "x" } };
    QTest::addRow("repeated filled row")
        << ods("<table:table-row table:number-rows-repeated=\"3\"><table:table-cell><text:p>x</text:p>"
               "</table:table-cell></table:table-row>")
        << Rangees { { "x" }, { "x" }, { "x" } };
    // Inline elements flatten to their text, text:tab becomes a tab character, and the two
    // paragraphs join with one space.
    QTest::addRow("spans, links, tabs and two paragraphs")
        << ods("<table:table-row><table:table-cell><text:p><text:span>le</text:span><text:tab/><text:a>chat"
               "</text:a></text:p><text:p>noir</text:p></table:table-cell></table:table-row>")
        << Rangees { { "le\tchat noir" } };
    // Text inside an annotation or a drawing frame is not the cell's text. Only the cell's own
    // paragraph counts.
    QTest::addRow("comment and picture left out") << ods(
        "<table:table-row><table:table-cell><office:annotation><text:p>non</text:p></office:annotation>"
        "<draw:frame><draw:text-box><text:p>non</text:p></draw:text-box></draw:frame><text:p>oui</text:p>"
        "</table:table-cell></table:table-row>") << Rangees { { "oui" } };
    // With no paragraph, the cell shows its office:value or office:string-value. The float 12
    // shows as "12", without decimals.
    QTest::addRow("value alone") << ods(
        "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"12\"/>"
        "<table:table-cell office:value-type=\"string\" office:string-value=\"douze\"/></table:table-row>")
                                 << Rangees { { "12", "douze" } };
    // Entities decode to plain characters and stay text. Nothing in a cell is taken as markup.
    QTest::addRow("markup in a cell is text")
        << ods("<table:table-row><table:table-cell><text:p>&lt;b&gt;gras&lt;/b&gt; &amp; co</text:p>"
               "</table:table-cell></table:table-row>")
        << Rangees { { "<b>gras</b> & co" } };
    // A row whose only cell holds blanks is dropped entirely, so the row with "a" comes first.
    QTest::addRow("blank cells make an empty row")
        << ods("<table:table-row><table:table-cell><text:p>  </text:p></table:table-cell></table:table-row>"
               "<table:table-row><table:table-cell><text:p>a</text:p></table:table-cell></table:table-row>")
        << Rangees { { "a" } };
}

void tst_classeur::contenu_ods()
{
    QFETCH(QByteArray, xml);
    QFETCH(Rangees, attendu);
    // lire_contenu_ods takes the XML directly, so these rows test the table rules without the
    // package layer.
    const classeur::Lecture l = classeur::lire_contenu_ods(xml);
    QCOMPARE(l.erreur, classeur::Erreur::Aucune);
    QCOMPARE(l.lignes, attendu);
}

// Attributes that repeat rows and cells a million times: empty ones cost nothing, filled ones
// stop at the caps, and the cut is said.
void tst_classeur::repetitions_bornees_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("lignes");
    QTest::addColumn<bool>("tronque");
    // A whole sheet's worth of rows (1048576) and columns (16384), all empty. Empty repeats
    // produce nothing, so there are no rows, and since nothing was lost tronque stays false.
    QTest::addRow("empty rows and columns")
        << ods("<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell "
               "table:number-columns-repeated=\"16384\"/></table:table-row>")
        << 0 << false;
    // Two filled cells per row, so the cell cap is reached after cellules_max / 2 rows. A cap of
    // 1000 cells, for example, would give 500 rows. tronque reports the cut.
    QTest::addRow("a filled row a million times")
        << ods("<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell><text:p>a</text:p>"
               "</table:table-cell><table:table-cell><text:p>b</text:p></table:table-cell></table:table-row>")
        << int(classeur::cellules_max / 2) << true;
    // Each kept row holds colonnes_max copies of "a", so the cell cap admits cellules_max /
    // colonnes_max rows.
    QTest::addRow("a whole filled sheet") << ods(
        "<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell "
        "table:number-columns-repeated=\"999999999\"><text:p>a</text:p></table:table-cell></table:table-row>")
                                          << int(classeur::cellules_max / classeur::colonnes_max) << true;
    // 20,000 runs of 999999999 spaces each would be about 2×10^13 characters. No row is expected:
    // the text kept before the cap is only spaces, which makes no row, as in "blank cells make an
    // empty row". tronque still reports the loss.
    QByteArray espaces;
    for (int i = 0; i < 20000; ++i)
        espaces += "<text:s text:c=\"999999999\"/>";
    QTest::addRow("spaces repeated") << ods("<table:table-row><table:table-cell><text:p>" + espaces
        + "a</text:p></table:table-cell></table:table-row>")
                                     << 0 << true;
}

void tst_classeur::repetitions_bornees()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, lignes);
    QFETCH(bool, tronque);
    const classeur::Lecture l = classeur::lire_contenu_ods(xml);
    QCOMPARE(l.erreur, classeur::Erreur::Aucune);
    QCOMPARE(l.lignes.size(), lignes);
    QCOMPARE(l.tronque, tronque);
}

void tst_classeur::feuille_xlsx_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<Rangees>("attendu");
    // Cell references place values: C7, though written before A7, lands in column C, and B is left
    // empty. Row number 7 creates no empty rows above it.
    QTest::addRow("references place missing cells")
        << feuille(R"(<row r="7"><c r="C7" t="s"><v>1</v></c><c r="A7" t="s"><v>0</v></c></row>)")
        << Rangees { { "chat", "", "chatte" } };
    // Without an r attribute, each cell takes the column after the previous one.
    QTest::addRow("cells without reference follow each other")
        << feuille(R"(<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c></row>)")
        << Rangees { { "chat", "chatte" } };
    // The runs' texts are joined, and xml:space="preserve" keeps the trailing space of "le ",
    // giving "le lion".
    QTest::addRow("inline strings with runs") << feuille(
        R"(<row r="1"><c r="A1" t="inlineStr"><is><r><rPr><b/></rPr><t xml:space="preserve">le </t></r>)"
        R"(<r><t>lion</t></r></is></c><c r="B1" t="inlineStr"><is><t>la lionne</t></is></c></row>)")
                                              << Rangees { { "le lion", "la lionne" } };
    // Unstyled numbers use the general format with a decimal comma. The float noise of
    // 0.30000000000000004 rounds away to "0,3", 12 has no decimals, and 1E+20 keeps its exponent
    // form.
    QTest::addRow("numbers as a French spreadsheet shows them")
        << feuille(R"(<row r="1"><c r="A1"><v>3.5</v></c><c r="B1" t="n"><v>0.30000000000000004</v></c>)"
                   R"(<c r="C1"><v>12</v></c><c r="D1"><v>1E+20</v></c></row>)")
        << Rangees { { "3,5", "0,3", "12", "1E+20" } };
    // t="b" shows VRAI or FAUX, an error cell shows its code, and a str formula shows its stored
    // result, not its formula.
    QTest::addRow("booleans, errors, formula text")
        << feuille(R"(<row r="1"><c r="A1" t="b"><v>1</v></c><c r="B1" t="b"><v>0</v></c><c r="C1" t="e">)"
                   R"(<v>#DIV/0!</v></c><c r="D1" t="str"><f>A1&amp;"x"</f><v>VRAIx</v></c></row>)")
        << Rangees { { "VRAI", "FAUX", "#DIV/0!", "VRAIx" } };
    // Cells carrying only a style are empty. Row 1 vanishes, A2 gives the leading empty cell, and
    // C2 adds no trailing column.
    QTest::addRow("empty rows and cells dropped") << feuille(
        R"(<row r="1"/><row r="2"><c r="A2" s="1"/><c r="B2" t="s"><v>0</v></c><c r="C2" s="3"/></row>)")
                                                  << Rangees { { "", "chat" } };
    // Indexes 99 and -1 fall outside the two shared strings and read as empty. The row is then
    // blank, so no row remains.
    QTest::addRow("shared string out of range is empty")
        << feuille(R"(<row r="1"><c r="A1" t="s"><v>99</v></c><c r="B1" t="s"><v>-1</v></c></row>)")
        << Rangees {};
    // A column beyond the last allowed one drops that cell only. The rest of the row is still read
    // and no error is raised.
    QTest::addRow("column beyond the last is ignored")
        << feuille(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="ZZZZ1" t="s"><v>1</v></c></row>)")
        << Rangees { { "chat" } };
}

void tst_classeur::feuille_xlsx()
{
    QFETCH(QByteArray, xml);
    QFETCH(Rangees, attendu);
    // Index 0 is "chat" and index 1 is "chatte", the two strings every row above refers to.
    const classeur::Lecture l = classeur::lire_feuille_xlsx(xml, { "chat", "chatte" });
    QCOMPARE(l.erreur, classeur::Erreur::Aucune);
    QCOMPARE(l.lignes, attendu);
    // Dropping the last 30 bytes cuts into the closing tags, so every row must report Endommage
    // rather than give partial rows.
    QCOMPARE(classeur::lire_feuille_xlsx(xml.left(xml.size() - 30), {}).erreur, classeur::Erreur::Endommage);
}

// Runs are joined, phonetic guides left out, characters written _xHHHH_ decoded, breaks spaces.
void tst_classeur::chaines_partagees()
{
    // The second entry has two runs and a phonetic guide, and the guide's text must not join them.
    // _x000D__x000A_ gives "un lion" with a single space. _x005F_ decodes to an underscore, so
    // "_x005F_x000D_" yields the literal text "_x000D_", not a carriage return.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4">
<si><t>le chat</t></si>
<si><r><rPr><b/><sz val="11"/></rPr><t xml:space="preserve">la </t></r><r><t>chatte</t></r><rPh sb="0" eb="2"><t>ネコ</t></rPh><phoneticPr fontId="1"/></si>
<si><t>un_x000D__x000A_lion et _x005F_x000D_</t></si>
<si><t/></si>
</sst>)";
    // Starts true so that the call must clear it itself.
    bool erreur = true;
    QCOMPARE(classeur::lire_chaines_xlsx(xml, &erreur),
        QStringList({ "le chat", "la chatte", "un lion et _x000D_", "" }));
    QVERIFY(!erreur);
    // 200 bytes stop well before the closing sst, so the damage flag must be set.
    classeur::lire_chaines_xlsx(xml.left(200), &erreur);
    QVERIFY(erreur);
}

void tst_classeur::nombres_montres_data()
{
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("depuis_1904");
    QTest::addColumn<QString>("attendu");
    // An empty code is the general format.
    QTest::addRow("general") << 3.5 << "" << false << "3,5";
    QTest::addRow("short date") << 46381.0 << "dd/mm/yy" << false << "25/12/26";
    // format_interne(14) is the code that a built-in format number stands for. The expected text
    // shows it gives a four-digit year, unlike "yy".
    QTest::addRow("built-in short date") << 46381.0 << classeur::format_interne(14) << false << "25/12/2026";
    QTest::addRow("month and day names") << 46381.0 << "dddd d mmmm yyyy" << false << "vendredi 25 décembre 2026";
    QTest::addRow("short names") << 46337.0 << "ddd d mmm" << false << "mer. 11 nov.";
    // 0.6875 of a day is 16.5 hours. h gives 16, and mm after an h is read as minutes, not as the
    // month.
    QTest::addRow("hour, minutes as m") << 0.6875 << "h:mm" << false << "16:30";
    // 0.75 of a day is 18:00. AM/PM switches to a twelve-hour clock, so the result is "6:00 PM".
    QTest::addRow("twelve hours") << 0.75 << "h:mm AM/PM" << false << "6:00 PM";
    // 0.3541666667 of a day is 30600.0000029 seconds. Rounding to the second gives exactly
    // 08:30:00, so the minutes do not drop to 29.
    QTest::addRow("date and hour, rounded to the second")
        << 46266.3541666667 << "dd/mm/yy\\ hh:mm" << false << "01/09/26 08:30";
    // [h] counts hours past 24, so 1.5 days show as 36:00.
    QTest::addRow("elapsed hours") << 1.5 << "[h]:mm" << false << "36:00";
    // In the 1900 date system, serial 60 is 29 February 1900, a day that year never had. The shown
    // text keeps it.
    QTest::addRow("the day that never was") << 60.0 << "dd/mm/yyyy" << false << "29/02/1900";
    // In the 1904 date system, serial 0 is 1 January 1904.
    QTest::addRow("days from 1904") << 0.0 << "dd/mm/yyyy" << true << "01/01/1904";
    QTest::addRow("before 1900, as Calc writes 14 July 1789") << -40345.0 << "dd/mm/yyyy" << false << "14/07/1789";
    // -1 gives 29/12/1899, so for serials below the first day, day 0 is 30/12/1899.
    QTest::addRow("the day before the first") << -1.0 << "dd/mm/yyyy" << false << "29/12/1899";
    // The day is the floor of -0.25, which is -1 (29/12/1899), and the time is the 0.75 left over,
    // 18:00.
    QTest::addRow("an hour before 1900") << -0.25 << "dd/mm/yyyy hh:mm" << false << "29/12/1899 18:00";
    // A date the calendar cannot show falls back to the bare number instead of a wrong date.
    QTest::addRow("before the Gregorian calendar") << -115860.0 << "dd/mm/yyyy" << false << "-115860";
    QTest::addRow("after the year 9999") << 2958466.0 << "dd/mm/yyyy" << false << "2958466";
    // 252 T's, two quotes and "0" make 255 characters, the longest code kept. One more T, in the
    // next row, gets the code refused and the number shown in the general format.
    const QString code_255 = "\"" + QString(252, 'T') + "\"0";
    QTest::addRow("a code as long as allowed") << 7.0 << code_255 << false << QString(252, 'T') + "7";
    QTest::addRow("a code too long is the general format") << 7.0 << "\"" + QString(253, 'T') + "\"0" << false << "7";
    QTest::addRow("percent, escaped space") << 0.5 << "0.00\\ %" << false << "50,00 %";
    // 0.255 × 100 is 25.5, and with no decimals it rounds up to 26.
    QTest::addRow("percent") << 0.255 << "0%" << false << "26%";
    // The comma in the code is the grouping mark. It shows as U+00A0, next to the decimal comma.
    QTest::addRow("thousands") << 1234.5 << "#,##0.00" << false << QString::fromUtf8("1\u00a0234,50");
    // The second section is for negatives. It shows the absolute value, so -5 becomes "(5)" with
    // no minus sign.
    QTest::addRow("negative section") << -5.0 << "0;(0)" << false << "(5)";
    // With one section only, the minus is added. -2.25 to one decimal rounds away from zero to
    // -2,3.
    QTest::addRow("negative sign") << -2.25 << "0.0" << false << "-2,3";
    QTest::addRow("quoted text") << 12.0 << "0\" €\"" << false << QString::fromUtf8("12 €");
    // 12345678 is 1.2345678 × 10^7, so two decimals give 1,23E+07.
    QTest::addRow("scientific") << 12345678.0 << "0.00E+00" << false << "1,23E+07";
    QTest::addRow("text format") << 42.0 << "@" << false << "42";
    // A fraction code falls back to the general format, so 0.5 shows as "0,5".
    QTest::addRow("fraction: general") << 0.5 << "# ?/?" << false << "0,5";
    // The locale and colour brackets are passed over, and the rest formats the date.
    QTest::addRow("colour and locale skipped") << 46381.0 << "[$-40C][Red]d mmmm" << false << "25 décembre";
}

// A number is shown as its cell's format shows it: what a French spreadsheet puts on screen.
void tst_classeur::nombres_montres()
{
    QFETCH(double, valeur);
    QFETCH(QString, code);
    QFETCH(bool, depuis_1904);
    QFETCH(QString, attendu);
    QCOMPARE(classeur::montrer_nombre(valeur, code, depuis_1904), attendu);
}

// Dates, hours, percentages and numbers typed in Calc: the .xlsx shows what the .ods holds as
// Calc's own text of each cell.
void tst_classeur::dates_comme_le_tableur()
{
    const classeur::Lecture ods = classeur::lire(fichier("dates.ods"));
    const classeur::Lecture xlsx = classeur::lire(fichier("dates.xlsx"));
    QCOMPARE(ods.erreur, classeur::Erreur::Aucune);
    QCOMPARE(xlsx.erreur, classeur::Erreur::Aucune);
    // The xlsx stores numbers plus their formats, while the ods stores Calc's displayed text.
    // Equal rows therefore mean montrer_nombre reproduced what Calc shows.
    QCOMPARE(xlsx.lignes, ods.lignes);
    // value() returns an empty list for a missing row, so a short table fails the comparison
    // instead of crashing.
    QCOMPARE(xlsx.lignes.value(1), (QStringList { QString::fromUtf8("Noël"), "25/12/26" }));
    QCOMPARE(xlsx.lignes.value(3), (QStringList { QString::fromUtf8("Moitié"), "50,00 %" }));
}

// A formula written without its result (as a program that never calculates writes it) is read
// empty and named, with its cell; columns A and B only reach the editor's message.
void tst_classeur::formules_sans_valeur()
{
    // B2 has a formula but no stored value, so it is read empty and recorded. C2 has a value and
    // is not recorded. The row without r follows as row 3, where AB3 is a str formula with no
    // value.
    const classeur::Lecture x = classeur::lire_feuille_xlsx(
        feuille(R"(<row r="2"><c r="A2" t="s"><v>0</v></c><c r="B2"><f>2+2</f></c><c r="C2"><f>1</f>)"
                R"(<v>1</v></c></row><row><c t="s"><v>1</v></c><c r="AB3" t="str"><f>A1</f></c></row>)"),
        { "chat", "chatte" });
    // Row 2 comes out first, since no empty rows are made above it. AB3 is empty and trailing, so
    // the second row stops at "chatte".
    QCOMPARE(x.lignes, (Rangees { { "chat", "", "1" }, { "chatte" } }));
    // Cellule is {row, column}, zero-based. B2 is {1, 1}; AB3 is {2, 27}, because A is 0, Z is 25,
    // AA is 26 and AB is 27. nom_cellule maps it back to "AB3".
    QCOMPARE(x.formules_sans_valeur, (QList<classeur::Cellule> { { 1, 1 }, { 2, 27 } }));
    QCOMPARE(classeur::nom_cellule({ 2, 27 }), QStringLiteral("AB3"));

    // The two empty repeated rows make the formula row zero-based row 2. The two x cells take
    // columns 0 and 1, the formula without a value column 2, and the formula with office:value
    // column 3, showing 2.
    const classeur::Lecture o = classeur::lire_contenu_ods(
        ods("<table:table-row table:number-rows-repeated=\"2\"><table:table-cell/></table:table-row>"
            "<table:table-row><table:table-cell table:number-columns-repeated=\"2\"><text:p>x</text:p>"
            "</table:table-cell><table:table-cell table:formula=\"of:=1+1\"/><table:table-cell "
            "table:formula=\"of:=2\" office:value-type=\"float\" office:value=\"2\"/></table:table-row>"));
    QCOMPARE(o.lignes, (Rangees { { "x", "x", "", "2" } }));
    // Only {2, 2} is recorded, because the formula carrying office:value counts as read.
    QCOMPARE(o.formules_sans_valeur, (QList<classeur::Cellule> { { 2, 2 } }));

    // The editor names those of columns A and B, which make its pairs.
    QFile f(QStringLiteral(ZUMI_SOURCES "/fuzz/corpus/fuzz_classeur_xlsx/formule.xlsx"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const LectureEditeur l = lire_exercice_editeur(f.readAll(), import());
    QCOMPARE(l.formules_sans_valeur, QStringList { "A3" });
    // The pair whose left cell was an empty formula reads with an empty left side.
    QCOMPARE(l.contenu.pages[0][1], QStringLiteral("|quatre"));
}

// Elements nested deeper than any spreadsheet writes them, in each part: a damaged file, read
// without a call per level; a little less deep still reads.
void tst_classeur::trop_profond_data()
{
    QTest::addColumn<QByteArray>("avant");
    QTest::addColumn<QByteArray>("ouvre");
    QTest::addColumn<QByteArray>("milieu");
    QTest::addColumn<QByteArray>("ferme");
    QTest::addColumn<QByteArray>("apres");
    // Each row gives a prefix, an element to nest, the innermost content, its closing tag and a
    // suffix. trop_profond wraps the content in n copies of the element.
    QTest::addRow("ods row groups") << QByteArray(ods_debut) << QByteArray("<table:table-row-group>")
                                    << QByteArray("<table:table-row><table:table-cell><text:p>a</text:p>"
                                                  "</table:table-cell></table:table-row>")
                                    << QByteArray("</table:table-row-group>") << QByteArray(ods_fin);
    QTest::addRow("ods spans") << QByteArray(ods_debut) + "<table:table-row><table:table-cell><text:p>"
                               << QByteArray("<text:span>") << QByteArray("a") << QByteArray("</text:span>")
                               << QByteArray("</text:p></table:table-cell></table:table-row>") + ods_fin;
    QTest::addRow("xlsx rich text")
        << QByteArray(R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                      R"(<sheetData><row><c t="inlineStr"><is>)")
        << QByteArray("<r>") << QByteArray("<t>a</t>") << QByteArray("</r>")
        << QByteArray("</is></c></row></sheetData></worksheet>");
}

void tst_classeur::trop_profond()
{
    QFETCH(QByteArray, avant);
    QFETCH(QByteArray, ouvre);
    QFETCH(QByteArray, milieu);
    QFETCH(QByteArray, ferme);
    QFETCH(QByteArray, apres);
    // Worksheets go to lire_feuille_xlsx with no shared strings, and everything else to
    // lire_contenu_ods.
    const auto lire = [&](int n) {
        const QByteArray xml = avant + ouvre.repeated(n) + milieu + ferme.repeated(n) + apres;
        return avant.contains("worksheet") ? classeur::lire_feuille_xlsx(xml, {}) : classeur::lire_contenu_ods(xml);
    };
    // 100 levels must still give the single cell "a".
    const classeur::Lecture peu = lire(100);
    QCOMPARE(peu.erreur, classeur::Erreur::Aucune);
    QCOMPARE(peu.lignes, Rangees { { "a" } });
    // 100,000 levels must be refused as Endommage, keeping no row from around the nesting.
    const classeur::Lecture trop = lire(100'000);
    QCOMPARE(trop.erreur, classeur::Erreur::Endommage);
    QVERIFY(trop.lignes.isEmpty());
}

// The files of the fuzz corpus that once crashed the reader or made it eat gigabytes: each is
// refused, or read within the caps, every character made counted.
void tst_classeur::fichiers_hostiles_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<classeur::Erreur>("erreur");
    QTest::addColumn<bool>("tronque");
    // The first two must be refused. The others are read under the caps, and tronque says which
    // were cut.
    QTest::addRow("row groups 100,000 deep") << "fuzz_classeur_ods/groupes_profonds.ods" << classeur::Erreur::Endommage
                                             << false;
    QTest::addRow("2 million nested elements") << "fuzz_classeur_ods/elements_profonds.ods"
                                               << classeur::Erreur::Endommage << false;
    QTest::addRow("runs of spaces repeated") << "fuzz_classeur_ods/espaces_repetes.ods" << classeur::Erreur::Aucune
                                             << true;
    QTest::addRow("zip header saying less than it holds")
        << "fuzz_classeur_ods/taille_mentie.ods" << classeur::Erreur::Endommage << false;
    QTest::addRow("number format of 100,000 characters")
        << "fuzz_classeur_xlsx/format_long.xlsx" << classeur::Erreur::Aucune << false;
    QTest::addRow("8 MiB shared string in 400,000 cells")
        << "fuzz_classeur_xlsx/chaine_partagee.xlsx" << classeur::Erreur::Aucune << true;
}

void tst_classeur::fichiers_hostiles()
{
    QFETCH(QString, fichier);
    QFETCH(classeur::Erreur, erreur);
    QFETCH(bool, tronque);
    // These files come from the source tree's fuzz corpus, not from the test data folder.
    QFile f(QStringLiteral(ZUMI_SOURCES "/fuzz/corpus/") + fichier);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const classeur::Lecture l = classeur::lire(f.readAll());
    QCOMPARE(l.erreur, erreur);
    QCOMPARE(l.tronque, tronque);
    // Counts every character of every cell, the quantity caracteres_max must bound whatever the
    // outcome.
    qsizetype caracteres = 0;
    for (const QStringList& r : l.lignes)
        for (const QString& c : r)
            caracteres += c.size();
    QVERIFY(caracteres <= classeur::caracteres_max);
    if (fichier.contains("format_long")) {
        // The code is refused: the numbers show in the general format.
        QCOMPARE(l.lignes.size(), 2000);
        QCOMPARE(l.lignes.value(6), (QStringList { "7", "1" }));
    }
}

// What a few bytes make many times over counts each time: a shared string at each of its cells,
// a number at the length its format writes it. The rows stop at the cap, and that is said.
void tst_classeur::caracteres_comptes_data()
{
    QTest::addColumn<QByteArray>("cellule");
    QTest::addColumn<QStringList>("chaines");
    QTest::addColumn<QString>("code");
    // Each shared string is an eighth of the cap. Repeated over 100,000 rows it would be 12,500
    // times the cap, so the cut must come after about eight rows.
    const QString long_texte(classeur::caracteres_max / 8, 'x');
    QTest::addRow("shared string") << QByteArray("<c t=\"s\"><v>0</v></c>") << QStringList { long_texte } << "";
    // The code is 253 characters (250 T's, two quotes and "0"), under the 255 limit, so it is
    // kept. Each 3-byte <v>1</v> then shows as 251 characters.
    QTest::addRow("number format") << QByteArray("<c s=\"1\"><v>1</v></c>") << QStringList()
                                   << "\"" + QString(250, 'T') + "\"0";
}

void tst_classeur::caracteres_comptes()
{
    QFETCH(QByteArray, cellule);
    QFETCH(QStringList, chaines);
    QFETCH(QString, code);
    classeur::Styles styles;
    // Indexes match the cells' s attribute: 0 is the default Format, and 1 is the code of this
    // row. The shared-string cell has no s.
    styles.formats = { classeur::Format(), classeur::Format(code) };
    // Far past the cap in both rows, so the read must stop early.
    const int rangees = 100'000;
    const classeur::Lecture l
        = classeur::lire_feuille_xlsx(feuille(("<row>" + cellule + "</row>").repeated(rangees)), chaines, styles);
    QCOMPARE(l.erreur, classeur::Erreur::Aucune);
    QVERIFY(l.tronque);
    // Some rows are read but fewer than written. The cut is by characters, not an error.
    QVERIFY(!l.lignes.isEmpty() && l.lignes.size() < rangees);
    qsizetype caracteres = 0;
    for (const QStringList& r : l.lignes)
        caracteres += r.first().size();
    QVERIFY(caracteres <= classeur::caracteres_max);
}

QTEST_GUILESS_MAIN(tst_classeur)
#include "tst_classeur.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "common/c_fic.h"
#include "groups/groupe.h"
#include "platform/cp1252.h"
#include "results/fichier_resultats.h"
#include "results/ligne_resultat.h"
#include "results/synthese_classe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A results line: date, title, total, found, help, errors, seconds.
QString L(const char* date, const char* titre, int total, int trouvees, int aides = 0, int erreurs = 0,
    int secondes = 30)
{
    // The date is read as Latin-1 and the title as UTF-8, so accented titles in the source reach
    // the line intact; omitted help and errors are 0 and seconds are 30, the 30 at the end of the
    // expected lists.
    return ligne_resultat(
        QString::fromLatin1(date), QString::fromUtf8(titre), total, trouvees, aides, erreurs, secondes);
}

bool ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// The nine column headers given to csv_synthese(); the fixture file's first line must match them.
const QStringList entetes = { QStringLiteral("Élève"), QStringLiteral("Exercice"), QStringLiteral("Date"),
    QStringLiteral("Trouvé"), QStringLiteral("Total"), QStringLiteral("Aide"), QStringLiteral("Erreur"),
    QStringLiteral("Temps"), QStringLiteral("Essais") };

} // namespace

// Each _data function lists lines or bytes with the values expected from them, and the test
// function of the same name reads them through the results functions.
class tst_synthese_classe : public QObject {
    Q_OBJECT
private slots:
    void champs_data();
    void champs();
    void colonnes_octets_data();
    void colonnes_octets();
    void fins_de_ligne_data();
    void fins_de_ligne();
    void fins_de_ligne_octets_data();
    void fins_de_ligne_octets();
    void dernier_resultat_data();
    void dernier_resultat();
    void niveaux_data();
    void niveaux();
    void ordres_data();
    void ordres();
    void csv_contre_fixture();
    void champ_csv_data();
    void champ_csv();
    void nom_export_data();
    void nom_export();
    void export_ne_remplace_rien();
    void lecture_du_dossier();
    void dossier_comme_lignes_data();
    void dossier_comme_lignes();
};

void tst_synthese_classe::champs_data()
{
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("lisible");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QList<int>>("nombres");

    // 12345 seconds come back as 9999 in `n`: the written line and its reading cap the value
    // there.
    const QString bonne = L("24-03-05", "Capitales d'Europe", 24, 17, 1, 2, 12345);
    const QList<int> n = { 24, 17, 1, 2, 9999 };
    QTest::addRow("ligne ecrite par le programme")
        << bonne << true << "Capitales d'Europe" << QDate(2024, 3, 5) << n;
    QTest::addRow("blancs apres la fin")
        << bonne + "   " << true << "Capitales d'Europe" << QDate(2024, 3, 5) << n;
    // An empty title is readable, and a total of 9999 passes too.
    QTest::addRow("titre vide") << L("25-12-31", "", 9999, 1000) << true << "" << QDate(2025, 12, 31)
                                << QList<int> { 9999, 1000, 0, 0, 30 };
    QTest::addRow("titre avec ; et guillemet")
        << L("25-01-02", "Vrai ; \"faux\"", 3, 3) << true << "Vrai ; \"faux\"" << QDate(2025, 1, 2)
        << QList<int> { 3, 3, 0, 0, 30 };

    const QList<int> rien;
    QTest::addRow("vide") << "" << false << "" << QDate() << rien;
    // Cutting to 79 characters leaves a line too short to hold every column, so it is refused.
    QTest::addRow("coupee") << bonne.left(79) << false << "" << QDate() << rien;
    QTest::addRow("texte apres la fin") << bonne + "x" << false << "" << QDate() << rien;
    // Only one character changes, so the refusal comes from the layout at that place alone.
    QTest::addRow("separateur deplace")
        << QString(bonne).replace(54, 1, " ") << false << "" << QDate() << rien;
    QTest::addRow("30 fevrier") << L("24-02-30", "a", 3, 3) << false << "" << QDate() << rien;
    QTest::addRow("date en lettres") << L("aa-02-03", "a", 3, 3) << false << "" << QDate() << rien;
    QTest::addRow("nombre en lettres")
        << QString(bonne).replace(61, 1, "x") << false << "" << QDate() << rien;
    // A number field that is all blanks is refused, and so is one where digits and blanks mix, as
    // on the next row.
    QTest::addRow("nombre blanc") << QString(bonne).replace(55, 4, "    ") << false << "" << QDate() << rien;
    QTest::addRow("chiffre puis blanc")
        << QString(bonne).replace(55, 4, " 2 4") << false << "" << QDate() << rien;
    // A total of 0 is refused, and so is a count found greater than the total.
    QTest::addRow("aucune paire") << L("24-01-01", "a", 0, 0) << false << "" << QDate() << rien;
    QTest::addRow("plus trouvees que de paires")
        << L("24-01-01", "a", 3, 4) << false << "" << QDate() << rien;
}

void tst_synthese_classe::champs()
{
    QFETCH(QString, ligne);
    QFETCH(bool, lisible);
    const std::optional<ChampsResultat> c = lire_champs(ligne);
    QCOMPARE(c.has_value(), lisible);
    // The expected values are fetched only for readable rows, whose columns hold them.
    if (!c)
        return;
    QFETCH(QString, titre);
    QFETCH(QDate, date);
    QFETCH(QList<int>, nombres);
    QCOMPARE(c->titre, titre);
    QCOMPARE(c->date, date);
    QCOMPARE((QList<int> { c->total, c->trouvees, c->aides, c->erreurs, c->secondes }), nombres);
}

void tst_synthese_classe::colonnes_octets_data()
{
    // Every case of the text rule, then those where a byte of the file is not ASCII.
    champs_data();
    const QString bonne = L("24-03-05", "Capitales d'Europe", 24, 17, 1, 2, 12345);
    const QList<int> n = { 24, 17, 1, 2, 9999 }, rien;
    // In Windows-1252 each of these characters is one byte, so the fixed columns still hold when
    // counted in bytes.
    QTest::addRow("euro et accents dans le titre")
        << L("24-03-05", "Été à 5 €", 24, 17, 1, 2, 12345) << true << "Été à 5 €" << QDate(2024, 3, 5) << n;
    QTest::addRow("barre dans le titre")
        << L("24-03-05", "a|b", 24, 17, 1, 2, 12345) << true << "a|b" << QDate(2024, 3, 5) << n;
    // A title of 45 characters is accepted in full.
    QTest::addRow("titre de 45 caracteres")
        << L("24-03-05", "123456789012345678901234567890123456789012345", 24, 17, 1, 2, 12345) << true
        << "123456789012345678901234567890123456789012345" << QDate(2024, 3, 5) << n;
    // 2024-02-29 is a date and is read; 2023-02-29 is not, and neither are month 13 and day 00.
    QTest::addRow("29 fevrier bissextile")
        << L("24-02-29", "a", 3, 3) << true << "a" << QDate(2024, 2, 29) << QList<int> { 3, 3, 0, 0, 30 };
    QTest::addRow("29 fevrier sinon") << L("23-02-29", "a", 3, 3) << false << "" << QDate() << rien;
    QTest::addRow("mois 13") << L("24-13-01", "a", 3, 3) << false << "" << QDate() << rien;
    QTest::addRow("jour 00") << L("24-01-00", "a", 3, 3) << false << "" << QDate() << rien;
    // A character that is no ASCII digit where the date's digits go is refused.
    QTest::addRow("exposant dans la date")
        << QString(bonne).replace(1, 1, "²") << false << "" << QDate() << rien;
    // A no-break space is not taken for a blank inside a number.
    QTest::addRow("blanc insecable dans un nombre")
        << QString(bonne).replace(55, 1, QChar(0xA0)) << false << "" << QDate() << rien;
    QTest::addRow("lettre accentuee dans un nombre")
        << QString(bonne).replace(61, 1, "é") << false << "" << QDate() << rien;
    QTest::addRow("separateur remplace par un accent")
        << QString(bonne).replace(79, 1, "¦") << false << "" << QDate() << rien;
    // Trailing spaces are allowed, but a tab after the end is refused.
    QTest::addRow("tabulation apres la fin") << bonne + "\t" << false << "" << QDate() << rien;
}

void tst_synthese_classe::colonnes_octets()
{
    QFETCH(QString, ligne);
    QFETCH(bool, lisible);
    // The line is turned into the bytes a results file would hold, before being read by the byte
    // version.
    const QByteArray octets = cp1252::encoder(ligne);
    ColonnesResultat c;
    QCOMPARE(lire_colonnes(QByteArrayView(octets), c), lisible);
    // The line as text is read by the same rule.
    ColonnesResultat t;
    // Both versions must give the same verdict, and for readable lines the same day and numbers.
    QCOMPARE(lire_colonnes(QStringView(ligne), t), lisible);
    if (!lisible)
        return;
    QFETCH(QString, titre);
    QFETCH(QDate, date);
    QFETCH(QList<int>, nombres);
    // titre_resultat() gives a view into `octets`, which stays alive until the end of the test.
    const QByteArrayView titre_lu = titre_resultat(QByteArrayView(octets));
    QCOMPARE(cp1252::decoder(titre_lu.data(), titre_lu.size()), titre);
    QCOMPARE(titre_resultat(QStringView(ligne)).toString(), titre);
    QCOMPARE(champs_sans_titre(c).date, date);
    QCOMPARE(QList<int>(c.nombres, c.nombres + 5), nombres);
    QCOMPARE(c.jour, t.jour);
    QCOMPARE(QList<int>(t.nombres, t.nombres + 5), nombres);
}

void tst_synthese_classe::fins_de_ligne_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QStringList>("lignes");
    QTest::addRow("vide") << QByteArray() << QStringList {};
    QTest::addRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList { "a", "b" };
    QTest::addRow("sans fin") << QByteArray("a\r\nb") << QStringList { "a", "b" };
    QTest::addRow("LF et CR seuls") << QByteArray("a\nb\rc") << QStringList { "a", "b", "c" };
    // A final line end adds no line, but an empty line before it does: "\r\n\r\na\n\n" gives "",
    // "", "a" and "".
    QTest::addRow("lignes vides") << QByteArray("\r\n\r\na\n\n") << QStringList { "", "", "a", "" };
    // LF then CR is two line ends with an empty line between them, unlike CR then LF.
    QTest::addRow("LF CR : deux fins") << QByteArray("a\n\rb") << QStringList { "a", "", "b" };
    // Each byte is one Windows-1252 character: the test expects "€ été".
    QTest::addRow("Windows-1252") << QByteArray("\x80 \xe9t\xe9\r\n") << QStringList { "€ été" };
}

void tst_synthese_classe::fins_de_ligne()
{
    QFETCH(QByteArray, octets);
    QFETCH(QStringList, lignes);
    QTemporaryDir d;
    const QString chemin = d.filePath("ZUM_0000.DAT");
    QVERIFY(ecrire(chemin, octets));
    QStringList vues;
    // The callback is called once per line; false comes back only for the missing file at 645.
    QVERIFY(parcourir_resultats(chemin, [&](QStringView l) { vues << l.toString(); }));
    QCOMPARE(vues, lignes);
    // The results window's reader cuts the same lines.
    QCOMPARE(*lire_resultats(chemin), lignes);
    QVERIFY(!parcourir_resultats(d.filePath("absent.DAT"), [](QStringView) {}));
}

void tst_synthese_classe::fins_de_ligne_octets_data()
{
    fins_de_ligne_data();
    QTest::addRow("CR final") << QByteArray("a\r") << QStringList { "a" };
    QTest::addRow("CR seul") << QByteArray("\r") << QStringList { "" };
    QTest::addRow("LF seul") << QByteArray("\n") << QStringList { "" };
    // CR ends "a", then CR LF ends an empty line, then "b" remains.
    QTest::addRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList { "a", "", "b" };
    QTest::addRow("CR dans une ligne") << QByteArray("ab\rcd\r\nef") << QStringList { "ab", "cd", "ef" };
    // LF ends "a", LF ends an empty line, CR LF ends another, and the end of data adds none.
    QTest::addRow("LF LF CR LF") << QByteArray("a\n\n\r\n") << QStringList { "a", "", "" };
}

void tst_synthese_classe::fins_de_ligne_octets()
{
    QFETCH(QByteArray, octets);
    QFETCH(QStringList, lignes);
    QStringList vues;
    // Each line is decoded only after cutting, which the Windows-1252 row of fins_de_ligne_data
    // shows.
    pour_chaque_ligne(
        QByteArrayView(octets), [&](QByteArrayView l) { vues << cp1252::decoder(l.data(), l.size()); });
    QCOMPARE(vues, lignes);
    // The text cut gives the same lines.
    QStringList textes;
    const QString texte = cp1252::decoder(octets);
    pour_chaque_ligne(QStringView(texte), [&](QStringView l) { textes << l.toString(); });
    QCOMPARE(textes, lignes);
}

void tst_synthese_classe::dernier_resultat_data()
{
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<int>("trouvees"); // of the latest result on "Eau"
    QTest::addColumn<int>("essais");
    QTest::addColumn<int>("ecartees");
    QTest::addColumn<int>("historique");

    QTest::addRow("un seul") << QStringList { L("24-01-05", "Eau", 12, 7) } << 7 << 1 << 0 << 1;
    QTest::addRow("le plus recent gagne meme ecrit avant")
        << QStringList { L("24-03-01", "Eau", 12, 9), L("24-01-05", "Eau", 12, 4) } << 9 << 2 << 0 << 2;
    // Same day: the later line, 5 found, wins over the 9 above it.
    QTest::addRow("meme jour : la derniere ligne") << QStringList { L("24-03-01", "Eau", 12, 9),
        L("24-03-01", "Eau", 12, 5), L("24-02-01", "Eau", 12, 12) }
                                                   << 5 << 3 << 0 << 3;
    // "Eau " counts as Eau, so Eau has 2 tries and 8 found, while Feu is apart but still in the
    // history of 3.
    QTest::addRow("autres exercices a part") << QStringList { L("24-03-01", "Eau", 12, 3),
        L("24-03-02", "Feu", 10, 10), L("24-03-03", "Eau ", 12, 8) }
                                             << 8 << 2 << 0 << 3;
    // Three lines are discarded, the text, the cut line and 30 February; the empty and blank lines
    // are not counted, leaving one good line.
    QTest::addRow("lignes abimees comptees, blanches non") << QStringList { "n'importe quoi",
        L("24-03-01", "Eau", 12, 6), "", "    ", L("24-03-02", "Eau", 12, 6).left(60),
        L("24-02-30", "Eau", 12, 12) } << 6 << 1 << 3 << 1;
    // With nothing readable, dernier() gives null, shown as −1 found and 0 tries.
    QTest::addRow("rien de lisible") << QStringList { "x", "y" } << -1 << 0 << 2 << 0;
}

void tst_synthese_classe::dernier_resultat()
{
    QFETCH(QStringList, lignes);
    QFETCH(int, trouvees);
    QFETCH(int, essais);
    QFETCH(int, ecartees);
    QFETCH(int, historique);
    int compte = 0;
    // synthese_eleve() counts discarded lines into `compte`.
    const EleveSynthese e = synthese_eleve(4, QStringLiteral("Léa"), lignes, &compte);
    QCOMPARE(compte, ecartees);
    QCOMPARE(e.historique.size(), historique);
    const Dernier* d = dernier(e, QStringLiteral("Eau"));
    QCOMPARE(d ? d->resultat.trouvees : -1, trouvees);
    QCOMPARE(d ? d->essais : 0, essais);

    // A pupil with nothing readable is not a row of the class.
    SyntheseClasse classe;
    ajouter_eleve(classe, e);
    // ajouter_eleve() adds a pupil only when his history is not empty.
    QCOMPARE(classe.eleves.size(), historique > 0 ? 1 : 0);
}

void tst_synthese_classe::niveaux_data()
{
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<int>("attendu");
    // All found without errors is Parfait even with 3 helps; one error makes it Complet; one pair
    // missing makes it Incomplet.
    QTest::addRow("tout sans erreur") << L("24-01-01", "a", 12, 12, 3, 0) << int(Niveau::Parfait);
    QTest::addRow("tout avec erreurs") << L("24-01-01", "a", 12, 12, 0, 1) << int(Niveau::Complet);
    QTest::addRow("pas tout, sans erreur") << L("24-01-01", "a", 12, 11, 0, 0) << int(Niveau::Incomplet);
}

void tst_synthese_classe::niveaux()
{
    QFETCH(QString, ligne);
    QFETCH(int, attendu);
    QCOMPARE(int(niveau(*lire_champs(ligne))), attendu);
}

void tst_synthese_classe::ordres_data()
{
    // Three pupils, three exercises:
    //          Eau     Feu    Terre
    //  Zoé     12/12   5/10   -
    //  Adam    12/12e  10/10  -
    //  Émile   6/12    -      3/3
    QTest::addColumn<bool>("lignes"); // true: order of the rows, false: of the columns
    // −1 sorts by name or title; otherwise the index of the exercise that orders the rows, or of
    // the pupil that orders the columns.
    QTest::addColumn<int>("selon");
    QTest::addColumn<bool>("inverse");
    QTest::addColumn<QStringList>("attendu");

    // Émile comes between Adam and Zoé, not after them as the code point of É, above Z, would put
    // him.
    QTest::addRow("eleves par nom (accents a leur place)")
        << true << -1 << false << QStringList { "Adam", "Émile", "Zoé" };
    QTest::addRow("eleves par nom, inverse") << true << -1 << true << QStringList { "Zoé", "Émile", "Adam" };
    // On Eau, Zoé and Adam both have 12/12; Adam's 2 errors put him after Zoé, and 6/12 puts Émile
    // last.
    QTest::addRow("eleves sur Eau : erreurs departagent")
        << true << 0 << false << QStringList { "Zoé", "Adam", "Émile" };
    QTest::addRow("eleves sur Eau, inverse") << true << 0 << true << QStringList { "Émile", "Adam", "Zoé" };
    // On Feu, Adam's 10/10 comes before Zoé's 5/10; Émile has no Feu result and stays last even
    // when reversed.
    QTest::addRow("eleves sur Feu : sans resultat en dernier")
        << true << 1 << false << QStringList { "Adam", "Zoé", "Émile" };
    QTest::addRow("eleves sur Feu, inverse : sans resultat toujours dernier")
        << true << 1 << true << QStringList { "Zoé", "Adam", "Émile" };
    QTest::addRow("exercices par titre") << false << -1 << false << QStringList { "Eau", "Feu", "Terre" };
    // Pupil 2 is Émile, the third one added: Terre 3/3 comes before Eau 6/12, and Feu, which he
    // has not done, comes last.
    QTest::addRow("exercices selon Émile") << false << 2 << false << QStringList { "Terre", "Eau", "Feu" };
    // Pupil 0 is Zoé: reversed, Feu 5/10 comes before Eau 12/12, and Terre, which she has not
    // done, stays last.
    QTest::addRow("exercices selon Zoé, inverse")
        << false << 0 << true << QStringList { "Feu", "Eau", "Terre" };
}

void tst_synthese_classe::ordres()
{
    QFETCH(bool, lignes);
    QFETCH(int, selon);
    QFETCH(bool, inverse);
    QFETCH(QStringList, attendu);
    SyntheseClasse classe;
    ajouter_eleve(classe,
        synthese_eleve(0, QStringLiteral("Zoé"),
            { L("24-01-01", "Eau", 12, 12), L("24-01-01", "Feu", 10, 5) }, nullptr));
    ajouter_eleve(classe,
        synthese_eleve(1, QStringLiteral("Adam"),
            { L("24-01-01", "Eau", 12, 12, 0, 2), L("24-01-01", "Feu", 10, 10) }, nullptr));
    ajouter_eleve(classe,
        synthese_eleve(2, QStringLiteral("Émile"),
            { L("24-01-01", "Eau", 12, 6), L("24-01-01", "Terre", 3, 3) }, nullptr));
    QStringList obtenu;
    if (lignes)
        for (int i : ordre_eleves(classe, selon, inverse))
            obtenu << classe.eleves[i].nom;
    else
        for (int i : ordre_titres(classe, selon, inverse))
            obtenu << classe.titres[i];
    QCOMPARE(obtenu, attendu);
}

void tst_synthese_classe::csv_contre_fixture()
{
    SyntheseClasse classe;
    // A name with quotes and a title with ';' force the CSV quoting that the fixture holds.
    ajouter_eleve(classe,
        synthese_eleve(0, QStringLiteral("Zoé \"la grande\""),
            { L("24-01-05", "Eau", 12, 9, 1, 2, 40), L("24-01-06", "Eau", 12, 12, 0, 0, 35),
                L("24-02-01", "Vrai ; faux", 8, 5, 0, 3, 61) },
            nullptr));
    ajouter_eleve(
        classe, synthese_eleve(1, QStringLiteral("Adam"), { L("25-12-31", "Vrai ; faux", 8, 8) }, nullptr));
    const QByteArray csv
        = csv_synthese(classe, entetes, ordre_eleves(classe, -1, false), ordre_titres(classe, -1, false));

    QFile attendu(QStringLiteral(ZUMI_DONNEES_TEST "/results/synthese.csv"));
    QVERIFY(attendu.open(QIODevice::ReadOnly));
    // The whole file is compared byte for byte, header and line ends included.
    QCOMPARE(csv, attendu.readAll());
}

void tst_synthese_classe::champ_csv_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::addRow("simple") << "Léa"
                            << "Léa";
    QTest::addRow("vide") << ""
                          << "";
    // A ';', a quote or a line break makes the field quoted, with inner quotes doubled.
    QTest::addRow("point-virgule") << "a;b"
                                   << "\"a;b\"";
    QTest::addRow("guillemets") << "dit \"oui\""
                                << "\"dit \"\"oui\"\"\"";
    QTest::addRow("saut de ligne") << "a\nb"
                                   << "\"a\nb\"";
    // A comma is not the separator here, so it needs no quotes.
    QTest::addRow("virgule sans effet") << "a,b"
                                        << "a,b";
    // A field starting with =, -, + or @ gets a leading apostrophe and quotes; the same signs
    // later in the text change nothing.
    QTest::addRow("formule") << "=1+1"
                             << "\"'=1+1\"";
    QTest::addRow("formule de lien") << "=HYPERLINK(\"x\";\"y\")"
                                     << "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\"";
    QTest::addRow("moins") << "-ment"
                           << "\"'-ment\"";
    QTest::addRow("plus") << "+2"
                          << "\"'+2\"";
    QTest::addRow("arobase") << "@A1"
                             << "\"'@A1\"";
    QTest::addRow("signes plus loin sans effet") << "a=b-c"
                                                 << "a=b-c";
}

void tst_synthese_classe::champ_csv()
{
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(::champ_csv(texte), attendu);
}

void tst_synthese_classe::nom_export_data()
{
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("attendu");
    QTest::addRow("ordinaire") << "CM1 b"
                               << "ZUMI-CM1 b-2026-03-09.csv";
    QTest::addRow("accents gardes") << "Élèves de CE2"
                                    << "ZUMI-Élèves de CE2-2026-03-09.csv";
    // '/', '*' and '?' each become '_'.
    QTest::addRow("barres et jokers") << "CE1/CE2 *A?"
                                      << "ZUMI-CE1_CE2 _A_-2026-03-09.csv";
    // With its slashes replaced, "../../etc" names a file in the chosen folder, not a path.
    QTest::addRow("remontee de dossier") << "../../etc"
                                         << "ZUMI-.._.._etc-2026-03-09.csv";
    QTest::addRow("Windows aussi") << "a\\b:c\"d<e>f|g"
                                   << "ZUMI-a_b_c_d_e_f_g-2026-03-09.csv";
    // A control character becomes '_' like the other forbidden ones.
    QTest::addRow("caractere de controle") << QString("a\tb") << "ZUMI-a_b-2026-03-09.csv";
    // A blank class name leaves no part between "ZUMI-" and the date.
    QTest::addRow("blanc") << "   "
                           << "ZUMI-2026-03-09.csv";
    // A name of 300 characters is cut to its first 100.
    QTest::addRow("tres long") << QString(300, QLatin1Char('x'))
                               << "ZUMI-" + QString(100, QLatin1Char('x')) + "-2026-03-09.csv";
}

void tst_synthese_classe::nom_export()
{
    QFETCH(QString, classe);
    QFETCH(QString, attendu);
    const QString nom = nom_fichier_export(classe, QDate(2026, 3, 9));
    QCOMPARE(nom, attendu);
    QVERIFY(!nom.contains(QLatin1Char('/')));
}

void tst_synthese_classe::export_ne_remplace_rien()
{
    QTemporaryDir d;
    const QString nom = QStringLiteral("ZUMI-CM1-2026-03-09.csv");
    // While the name is free, it is used as it is.
    QCOMPARE(chemin_export_libre(d.path(), nom), d.filePath(nom));
    QVERIFY(ecrire(d.filePath(nom), "ancien"));
    // A taken name gets "-2" before the extension.
    QCOMPARE(chemin_export_libre(d.path(), nom), d.filePath("ZUMI-CM1-2026-03-09-2.csv"));
    // Another case of the same name counts as taken too.
    QVERIFY(ecrire(d.filePath("zumi-cm1-2026-03-09-2.CSV"), "ancien"));
    // The "-2" name taken in another case counts as taken, so "-3" is used.
    QCOMPARE(chemin_export_libre(d.path(), nom), d.filePath("ZUMI-CM1-2026-03-09-3.csv"));
}

void tst_synthese_classe::lecture_du_dossier()
{
    QTemporaryDir d;
    const QString dossier = d.path() + QLatin1Char('/');
    const auto crlf = [](const QStringList& lignes) {
        QByteArray o;
        for (const QString& l : lignes)
            o += l.toLatin1() + "\r\n";
        return o;
    };
    // Group 7: cell 0 named, cell 2 empty, cell 43 with a lower-case file name and a damaged line.
    QVERIFY(ecrire(dossier + "ZUM_0700.DAT", crlf({ L("24-01-05", "Eau", 12, 12) })));
    QVERIFY(ecrire(dossier + "ZUM_0702.DAT", crlf({ L("24-01-06", "Feu", 10, 4), "abîmée" })));
    QVERIFY(ecrire(dossier + "zum_0743.dat", crlf({ L("24-01-07", "Terre", 3, 1), "", "x|y" })));
    // Cell 1 has a file with nothing readable; another group and another code are not this class.
    QVERIFY(ecrire(dossier + "ZUM_0701.DAT", crlf({ "rien" })));
    QVERIFY(ecrire(dossier + "ZUM_0800.DAT", crlf({ L("24-01-05", "Air", 12, 12) })));
    QVERIFY(ecrire(dossier + "ABC_0700.DAT", crlf({ L("24-01-05", "Air", 12, 12) })));
    const QByteArray avant = crlf({ L("24-01-05", "Eau", 12, 12) });

    // One name per cell; cell 0's trailing blanks are dropped, giving "Léa".
    QStringList noms(nombre_eleves);
    noms[0] = QStringLiteral("Léa   ");
    noms[1] = QStringLiteral("Hugo");
    noms[43] = QStringLiteral("Zoé");
    // Only group 7 files of the ZUM code are read; "Élève" names a pupil whose cell has no name.
    const SyntheseClasse c = lire_synthese(dossier, QStringLiteral("ZUM"), 7, noms, QStringLiteral("Élève"));
    QStringList vus;
    for (const EleveSynthese& e : c.eleves)
        vus << QString::number(e.index) + ":" + e.nom;
    // Cell 2 has no name, so it becomes "Élève 03", its index plus one; Hugo (cell 1) has nothing
    // readable and is not a row; cell 43 is found through its lower-case file name.
    QCOMPARE(vus, (QStringList { "0:Léa", "2:Élève 03", "43:Zoé" }));
    QCOMPARE(c.titres, (QStringList { "Eau", "Feu", "Terre" }));
    // Three lines are discarded: "abîmée", "x|y" and Hugo's "rien"; the empty line is not counted.
    QCOMPARE(c.lignes_ecartees, 3);

    // Read only: the files are as they were.
    QFile f(dossier + "ZUM_0700.DAT");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), avant);

    // A missing folder is an empty class.
    QVERIFY(lire_synthese(dossier + "absent/", "ZUM", 7, noms, "Élève").eleves.isEmpty());
}

void tst_synthese_classe::dossier_comme_lignes_data()
{
    QTest::addColumn<QByteArray>("octets");
    // Lines are encoded as Windows-1252, each ending with CR LF, the last one too.
    const auto crlf = [](const QStringList& lignes) { return cp1252::encoder(lignes.join("\r\n") + "\r\n"); };

    QTest::addRow("titres cadres autrement") << crlf({ L("24-01-05", "Eau", 12, 3),
        L("24-01-06", "  Eau", 12, 5), L("24-01-04", "Eau  ", 12, 7), L("24-01-06", " Feu", 10, 10) });
    QTest::addRow("accents et euro") << crlf({ L("24-01-05", "Été", 12, 3), L("24-01-05", "Ete", 12, 4),
        L("24-01-06", "5 €", 12, 5), L("24-01-07", "été", 12, 6) });
    QTest::addRow("meme jour : la derniere ligne") << crlf({ L("24-03-01", "Eau", 12, 9),
        L("24-03-01", "Eau", 12, 5), L("24-02-01", "Eau", 12, 12), L("24-03-01", "Feu", 3, 1) });
    QTest::addRow("lignes abimees et blanches") << crlf({ "n'importe quoi", L("24-03-01", "Eau", 12, 6), "",
        "    ", "\t", L("24-03-02", "Eau", 12, 6).left(60), L("24-02-30", "Eau", 12, 12),
        L("24-03-03", "Eau", 12, 12) + "x", L("24-03-04", "Eau", 12, 11) + "  " });
    QTest::addRow("fins CR seules") << cp1252::encoder(
        L("24-01-05", "Eau", 12, 3) + "\r" + L("24-01-06", "Eau", 12, 4) + "\r");
    // A CR at index 20 inside the title splits that line in two.
    QTest::addRow("CR dans un titre") << crlf(
        { L("24-01-05", "Eau", 12, 3), QString(L("24-01-06", "Eau de pluie", 12, 4)).replace(20, 1, "\r") });
    QTest::addRow("titre vide") << crlf({ L("24-01-05", "", 12, 3), L("24-01-06", "   ", 12, 4) });
    QTest::addRow("rien de lisible") << crlf({ "x", "y" });
    QTest::addRow("vide") << QByteArray();
    // Long titles alike but for one character, at each place of the field; more titles than the
    // first size of the table.
    QStringList alike;
    const QString base(45, QLatin1Char('a'));
    for (int i = 0; i < 45; ++i) {
        // i % 13 stays within 0 to 12, so found never exceeds the total of 12; each title differs
        // from the others by one character at place i.
        alike << L("24-01-05", qPrintable(QString(base).replace(i, 1, "b")), 12, i % 13);
        alike << L("24-01-06", qPrintable(QString(base).replace(i, 1, "c")), 12, i % 7);
        alike << L("24-01-04", qPrintable(QString(base).replace(i, 1, "b")), 12, 12);
    }
    // The 'b' and 'c' titles make 90 different ones; the third line repeats the 'b' title on an
    // earlier day.
    QTest::addRow("90 titres presque egaux") << crlf(alike);
}

void tst_synthese_classe::dossier_comme_lignes()
{
    // Read from its file, a pupil is what the lines of that file make him.
    QFETCH(QByteArray, octets);
    QTemporaryDir d;
    const QString dossier = d.path() + "/";
    QVERIFY(ecrire(dossier + "ZUM_0700.DAT", octets));
    // The single name fills cell 0, the cell of ZUM_0700.DAT.
    const SyntheseClasse c = lire_synthese(dossier, "ZUM", 7, { "Léa" }, "Élève");

    int ecartees = 0;
    // The reference pupil is built from the same file's lines, so reading the folder must give the
    // same results, tries, titles and discarded count.
    const EleveSynthese attendu
        = synthese_eleve(0, "Léa", *lire_resultats(dossier + "ZUM_0700.DAT"), &ecartees);
    SyntheseClasse classe;
    ajouter_eleve(classe, attendu);
    QCOMPARE(c.lignes_ecartees, ecartees);
    QCOMPARE(c.titres, classe.titres);
    QCOMPARE(c.eleves.size(), classe.eleves.size());
    if (c.eleves.isEmpty())
        return;
    const EleveSynthese& e = c.eleves.constFirst();
    QCOMPARE(e.par_titre.keys(), attendu.par_titre.keys());
    for (auto it = attendu.par_titre.cbegin(); it != attendu.par_titre.cend(); ++it) {
        QCOMPARE(e.par_titre[it.key()].resultat, it->resultat);
        QCOMPARE(e.par_titre[it.key()].essais, it->essais);
    }
    // The history for the chart is read again from the file, the same as from the lines.
    QCOMPARE(historique_eleve(e), attendu.historique);
}

// The tests run under a QCoreApplication, with no window system needed.
QTEST_GUILESS_MAIN(tst_synthese_classe)
#include "tst_synthese_classe.moc"

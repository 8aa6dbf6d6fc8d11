// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "common/etat_commun.h"
#include "groups/groupe.h"
#include "installation.h"
#include "modal.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/elision.h"
#include "results/apercu_classe.h"
#include "results/courbe_progres.h"
#include "results/ligne_resultat.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Builds one results line through ligne_resultat: the date is read as Latin-1, the title as UTF-8,
// and help, errors and seconds default to 0, 0 and 30.
QString L(const char* date, const char* titre, int total, int trouvees, int aides = 0, int erreurs = 0,
    int secondes = 30)
{
    return ligne_resultat(
        QString::fromLatin1(date), QString::fromUtf8(titre), total, trouvees, aides, erreurs, secondes);
}

// An unreadable or missing file gives an empty array, so a comparison with expected bytes fails
// instead of stopping the test.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// Each line is converted with toLatin1 and ended with CR LF.
QByteArray crlf(const QStringList& lignes)
{
    QByteArray o;
    for (const QString& l : lignes)
        o += l.toLatin1() + "\r\n";
    return o;
}

// Clicks the middle of a header section in viewport coordinates: along the header the middle of
// the section, across it half the header's size, for either orientation.
void cliquer_entete(QHeaderView* entete, int section)
{
    const int milieu = entete->sectionViewportPosition(section) + entete->sectionSize(section) / 2;
    const QPoint point = entete->orientation() == Qt::Horizontal ? QPoint(milieu, entete->height() / 2)
                                                                 : QPoint(entete->width() / 2, milieu);
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, point);
}

// Clicks the centre of the cell's rectangle; the cell must hold an item.
void cliquer_case(QTableWidget* t, int ligne, int colonne)
{
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(ligne, colonne)).center());
}

// The first-column text of each row, top row first, used to check the order of pupils.
QStringList colonne_noms(const QTableWidget* t)
{
    QStringList noms;
    for (int l = 0; l < t->rowCount(); ++l)
        noms << t->item(l, 0)->text();
    return noms;
}

// Starts at column 1, so the names column is left out and only exercise headings are returned.
QStringList entetes(const QTableWidget* t)
{
    QStringList titres;
    for (int c = 1; c < t->columnCount(); ++c)
        titres << t->horizontalHeaderItem(c)->text();
    return titres;
}

// Answers the next message box of that kind and keeps its text.
void noter_boite(QString* texte, QMessageBox::Icon* icone)
{
    // The pointers are captured by value, so the variables they point to must outlive the box;
    // clicking Ok closes it so the code that opened it goes on.
    quand_fenetre<QMessageBox>([=](QMessageBox* boite) {
        *texte = boite->text();
        *icone = boite->icon();
        boite->button(QMessageBox::Ok)->click();
    });
}

} // namespace

// Each test opens the class overview on the same made-up class and checks its table, sorting,
// curve, export and layout.
class tst_apercu_classe : public QObject {
    Q_OBJECT
private slots:
    void init();
    void toute_la_classe();
    void tris_par_les_entetes();
    void progression_d_un_eleve();
    void exporter_par_le_dialogue();
    void export_impossible();
    void classe_sans_resultat();
    void courbe_cas_limites_data();
    void courbe_cas_limites();
    void nom_tres_long_data();
    void nom_tres_long();

private:
    // Rebuilt by init before every test, so no test sees another's files or state.
    std::unique_ptr<InstallationTest> inst;
    // The three results files' bytes as written, to prove later that the window only reads them.
    QByteArray octets_avant[3];
};

void tst_apercu_classe::init()
{
    inst = std::make_unique<InstallationTest>();
    EtatCommun& etat = inst->etat;
    etat.chemin_groupes = etat.chemin_programme + QStringLiteral("_groupes/");
    QDir().mkpath(etat.chemin_groupes);
    // Class 5 selects the group file from nom_fichier_groupe(5) and the results files
    // ZUM_05xx.DAT.
    etat.num_classe = 5;
    // Tags in the class name and in a pupil's name let the tests check that they are shown as
    // plain text.
    etat.nom_classe = QStringLiteral("CM1 <b>/A</b>");
    Eleves eleves;
    eleves[0].nom = QStringLiteral("Zoé");
    eleves[1].nom = QStringLiteral("<i>Adam</i>");
    QVERIFY(ecrire(etat.chemin_groupes + nom_fichier_groupe(5), octets_groupe(eleves)));

    // Zoé: Eau twice (the later better), Feu once. Adam: Eau perfect. Cell 3 (no name): Feu, and
    // two damaged lines.
    octets_avant[0] = crlf({ L("26-11-02", "Eau", 12, 8, 1, 3, 90), L("26-11-09", "Eau", 12, 12, 0, 2, 60),
        L("26-11-05", "Feu ; flamme", 10, 4, 0, 5, 100) });
    octets_avant[1] = crlf({ L("26-11-03", "Eau", 12, 12, 0, 0, 40) });
    // Only the middle line is a valid result, so cell 3 has a single Feu result, 10/10.
    octets_avant[2] = crlf({ "26-11-04|abîmée", L("26-11-04", "Feu ; flamme", 10, 10, 0, 0, 50), "xx" });
    QVERIFY(ecrire(etat.chemin_bilan + "ZUM_0500.DAT", octets_avant[0]));
    QVERIFY(ecrire(etat.chemin_bilan + "ZUM_0501.DAT", octets_avant[1]));
    // The name is lower case, and the table still shows this pupil, so results files are found
    // whatever their case.
    QVERIFY(ecrire(etat.chemin_bilan + "zum_0503.dat", octets_avant[2]));
}

void tst_apercu_classe::toute_la_classe()
{
    apercu_classe w(inst->etat);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.Etiqu_titre->textFormat(), Qt::PlainText);
    QCOMPARE(w.Etiqu_titre->text(), inst->etat.texte_caption(662) + " : CM1 <b>/A</b>");

    QTableWidget* t = w.tableau;
    // Rows follow cell order; unnamed cell 3 gets a made-up name and is numbered from 1, hence
    // "04" in its heading.
    QCOMPARE(colonne_noms(t), (QStringList { "Zoé", "<i>Adam</i>", "Élève 04" }));
    // Each title appears once as a column, although Zoé played Eau twice.
    QCOMPARE(entetes(t), (QStringList { "Eau", "Feu ; flamme" }));
    QCOMPARE(t->verticalHeaderItem(2)->text(), QStringLiteral("04"));
    // The latest result, its step of the scale and the detail in the tip.
    QVERIFY(t->item(0, 1)->text().startsWith("12/12 "));
    QVERIFY(t->item(1, 1)->text().startsWith("12/12 "));
    // Both cells read 12/12, Zoé's with 2 errors and Adam's with none, yet their backgrounds
    // differ, so the colour takes more than the score into account.
    QVERIFY(t->item(0, 1)->background() != t->item(1, 1)->background());
    QVERIFY(t->item(0, 2)->text().startsWith("4/10 "));
    // Adam never played Feu, so his cell is empty.
    QVERIFY(t->item(1, 2)->text().isEmpty());
    const QString bulle = t->item(0, 1)->toolTip();
    // For Zoé's Eau both labelled counts are 2, as are her errors and attempts in the exported
    // file below.
    QVERIFY2(bulle.contains(inst->etat.texte_caption(673) + " : 2"), qPrintable(bulle));
    QVERIFY2(bulle.contains(inst->etat.texte_caption(856) + " : 2"), qPrintable(bulle));
    // The two-digit year 26 is read as 2026 and shown day first.
    QVERIFY(bulle.contains("09/11/2026"));
    // A heading's tip shows the title as it is.
    QVERIFY(t->horizontalHeaderItem(2)->toolTip().contains("Feu ; flamme"));

    QVERIFY(w.Etiqu_note->isVisible());
    // The 2 matches the two unreadable lines of zum_0503.dat.
    QCOMPARE(w.Etiqu_note->text(), inst->etat.texte_caption(667) + " 2");
}

void tst_apercu_classe::tris_par_les_entetes()
{
    apercu_classe w(inst->etat);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget* t = w.tableau;

    cliquer_entete(t->horizontalHeader(), 0);
    // É sorts between A and Z here, so names are not ordered by plain code point.
    QCOMPARE(colonne_noms(t), (QStringList { "<i>Adam</i>", "Élève 04", "Zoé" }));
    cliquer_entete(t->horizontalHeader(), 0);
    QCOMPARE(colonne_noms(t), (QStringList { "Zoé", "Élève 04", "<i>Adam</i>" }));
    // On "Eau": no error first; the pupil who never played it stays last, either way.
    cliquer_entete(t->horizontalHeader(), 1);
    QCOMPARE(colonne_noms(t), (QStringList { "<i>Adam</i>", "Zoé", "Élève 04" }));
    cliquer_entete(t->horizontalHeader(), 1);
    QCOMPARE(colonne_noms(t), (QStringList { "Zoé", "<i>Adam</i>", "Élève 04" }));

    // A pupil's number orders the exercises on his results, and chooses him.
    const int ligne_eleve_04 = int(colonne_noms(t).indexOf("Élève 04"));
    // Élève 04 has only a Feu result, so Feu moves before Eau; the click also makes his row
    // current.
    cliquer_entete(t->verticalHeader(), ligne_eleve_04);
    QCOMPARE(entetes(t), (QStringList { "Feu ; flamme", "Eau" }));
    QCOMPARE(t->item(t->currentRow(), 0)->text(), QStringLiteral("Élève 04"));
    // The rows keep their order; the cells moved with their headings.
    QCOMPARE(colonne_noms(t), (QStringList { "Zoé", "<i>Adam</i>", "Élève 04" }));
    // Row 0 is still Zoé, and column 1 is now Feu, her 4/10.
    QVERIFY(t->item(0, 1)->text().startsWith("4/10 "));
}

void tst_apercu_classe::progression_d_un_eleve()
{
    apercu_classe w(inst->etat);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.courbe->nombre_points(), 0);
    // His name: every result; one of his cells: that exercise only.
    cliquer_case(w.tableau, 0, 0);
    QCOMPARE(w.courbe->nombre_points(), 3);
    cliquer_case(w.tableau, 0, 1);
    QCOMPARE(w.courbe->nombre_points(), 2);
    cliquer_case(w.tableau, 2, 0);
    QCOMPARE(w.courbe->nombre_points(), 1);
    // A pupil's second click (a double-click) changes nothing more.
    QTest::mouseDClick(
        w.tableau->viewport(), Qt::LeftButton, {}, w.tableau->visualItemRect(w.tableau->item(1, 0)).center());
    QCOMPARE(w.courbe->nombre_points(), 1);
    QVERIFY(w.isVisible());
    QCOMPARE(lire(inst->etat.chemin_bilan + "ZUM_0501.DAT"), octets_avant[1]);
}

void tst_apercu_classe::exporter_par_le_dialogue()
{
    QTemporaryDir dossier;
    apercu_classe w(inst->etat);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Sorted by name, the table gives the order of the exported rows: Adam, Élève 04, Zoé.
    cliquer_entete(w.tableau->horizontalHeader(), 0); // rows by name

    QString titre_dialogue, depart;
    quand_fenetre<QFileDialog>([&](QFileDialog* d) {
        titre_dialogue = d->windowTitle();
        depart = d->directory().absolutePath();
        d->setDirectory(dossier.path());
        static_cast<QDialog*>(d)->accept(); // the file dialog checks the folder first
    });
    QString texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    noter_boite(&texte, &icone);
    QTest::mouseClick(w.btn_exporter, Qt::LeftButton);

    QCOMPARE(titre_dialogue, inst->etat.texte_caption(670));
    // The folder dialog starts in the home folder.
    QCOMPARE(depart, QDir::homePath());
    // The characters <, > and / of "CM1 <b>/A</b>" each become an underscore, giving "CM1
    // _b__A__b_", followed by the day's date.
    const QString nom = "ZUMI-CM1 _b__A__b_-" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
    const QString chemin = dossier.filePath(nom);
    QVERIFY2(QFile::exists(chemin), qPrintable(QDir(dossier.path()).entryList().join(", ")));
    QCOMPARE(icone, QMessageBox::Information);
    QVERIFY(texte.contains(nom));

    // One row per pupil and exercise with the latest result and the number of attempts, separated
    // by semicolons, a title holding ";" in quotes, each row ended with CR LF.
    const QByteArray attendu = "\xEF\xBB\xBF"
                               "Élève;Exercice;Date;Trouvé;Total;Aide;Erreur;Temps;Essais\r\n"
                               "<i>Adam</i>;Eau;03/11/2026;12;12;0;0;40;1\r\n"
                               "Élève 04;\"Feu ; flamme\";04/11/2026;10;10;0;0;50;1\r\n"
                               "Zoé;Eau;09/11/2026;12;12;0;2;60;2\r\n"
                               "Zoé;\"Feu ; flamme\";05/11/2026;4;10;0;5;100;1\r\n";
    QCOMPARE(lire(chemin), attendu);
    // After an export the button goes back to colour step 1.
    QCOMPARE(w.btn_exporter->palette().color(QPalette::WindowText), echelle::couleur(1));

    // A second export the same day keeps the first file.
    quand_fenetre<QFileDialog>([&](QFileDialog* d) {
        d->setDirectory(dossier.path());
        static_cast<QDialog*>(d)->accept(); // the file dialog checks the folder first
    });
    noter_boite(&texte, &icone);
    QTest::mouseClick(w.btn_exporter, Qt::LeftButton);
    // The second file takes another name, so both remain.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files).size(), 2);

    // Cancelling the folder choice writes nothing.
    quand_fenetre<QFileDialog>([](QFileDialog* d) { d->reject(); });
    QTest::mouseClick(w.btn_exporter, Qt::LeftButton);
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files).size(), 2);

    // The results files are only read.
    QCOMPARE(lire(inst->etat.chemin_bilan + "ZUM_0500.DAT"), octets_avant[0]);
    QCOMPARE(lire(inst->etat.chemin_bilan + "zum_0503.dat"), octets_avant[2]);
}

void tst_apercu_classe::export_impossible()
{
    apercu_classe w(inst->etat);
    QString texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    noter_boite(&texte, &icone);
    const QString absent = inst->etat.chemin_programme + "absent";
    // The failure gives an empty string and a warning box, and the missing folder is not created.
    QCOMPARE(w.exporter_vers(absent), QString());
    QCOMPARE(icone, QMessageBox::Warning);
    QVERIFY(texte.startsWith(inst->etat.texte_caption(672)));
    QVERIFY(!QDir(absent).exists());
}

void tst_apercu_classe::classe_sans_resultat()
{
    // With no group file and no results, the table keeps only its names column and the note stays
    // hidden.
    inst->etat.num_classe = 9; // no group file and no results files
    apercu_classe w(inst->etat);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.tableau->rowCount(), 0);
    QCOMPARE(w.tableau->columnCount(), 1);
    QVERIFY(!w.Etiqu_note->isVisible());
    QCOMPARE(w.courbe->nombre_points(), 0);
    // Escape closes it.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void tst_apercu_classe::courbe_cas_limites_data()
{
    QTest::addColumn<QStringList>("lignes");
    // Each row gives the results lines, the first date drawn, the shares of the first points and
    // the expected top of the seconds scale.
    QTest::addColumn<QString>("premiere"); // the first date drawn
    QTest::addColumn<QList<double>>("parts"); // shares of the first points, in drawing order
    QTest::addColumn<int>("haut"); // top of the seconds scale
    // 0 of 12 gives share 0, and 0 seconds still give a scale top of 10.
    QTest::addRow("un seul resultat") << QStringList { L("26-11-02", "Eau", 12, 0, 0, 0, 0) } << "2026-11-02"
                                      << QList<double> { 0.0 } << 10;
    // 3, 6 and 12 of 12 give 0.25, 0.5 and 1.0; 30 seconds give a top of 50.
    QTest::addRow("trois le meme jour") << QStringList { L("26-11-02", "Eau", 12, 3),
        L("26-11-02", "Eau", 12, 6), L("26-11-02", "Eau", 12, 12) } << "2026-11-02"
                                        << QList<double> { 0.25, 0.5, 1.0 } << 50;
    // The years 01 and 99 are read as 2001 and 2099, so the points are drawn 2001 (6/12 = 0.5),
    // 2026 (3/12 = 0.25), 2099 (1/1 = 1.0); 9999 seconds give a top of 10000.
    QTest::addRow("dans le desordre, sur des annees")
        << QStringList { L("26-11-02", "Eau", 12, 3, 0, 0, 9999), L("01-01-01", "Eau", 12, 6),
               L("99-12-31", "Eau", 1, 1) }
        << "2001-01-01" << QList<double> { 0.5, 0.25, 1.0 } << 10000;
    QStringList longue;
    for (int i = 0; i < 3000; ++i)
        longue << L("26-11-02", "Eau", 12, i % 13, 0, 0, i);
    // All on one day, the first three points keep their input order: i = 0, 1, 2 give 0, 1/12 and
    // 2/12; the largest time, 2999 seconds, gives a top of 5000.
    QTest::addRow("3000 resultats") << longue << "2026-11-02" << QList<double> { 0.0, 1 / 12.0, 2 / 12.0 }
                                    << 5000;
}

void tst_apercu_classe::courbe_cas_limites()
{
    QFETCH(QStringList, lignes);
    QFETCH(QString, premiere);
    QFETCH(QList<double>, parts);
    QFETCH(int, haut);
    QList<ChampsResultat> resultats;
    for (const QString& l : lignes)
        resultats << *lire_champs(l);
    courbe_progres c;
    c.definir_textes("a", "b", "c");
    c.definir(QStringLiteral("<b>Zoé</b>"), resultats);
    QCOMPARE(c.nombre_points(), lignes.size());
    QCOMPARE(c.premiere_date(), QDate::fromString(premiere, Qt::ISODate));
    // Drawn in date order, left to right, each point on its day.
    const auto& points = c.points_traces();
    for (int i = 0; i < parts.size(); ++i)
        QCOMPARE(points[i].part, parts[i]);
    // Points of the same day still get increasing positions, so no two share an x.
    for (int i = 1; i < points.size(); ++i)
        QVERIFY(points[i - 1].jour < points[i].jour);
    // The first point lies within its own first day, from 0 up to 1.
    QVERIFY(points.front().jour >= 0 && points.front().jour < 1);
    QCOMPARE(c.haut_echelle_temps(), haut);
    for (const auto& p : points)
        QVERIFY(p.secondes <= c.haut_echelle_temps());
    // Drawn at any size, the smallest included, without a fault.
    for (const QSize& taille : { QSize(1, 1), QSize(40, 20), QSize(600, 300) }) {
        c.resize(taille);
        QVERIFY(!c.grab().isNull());
    }
    c.vider();
    QCOMPARE(c.nombre_points(), 0);
}

QTEST_MAIN(tst_apercu_classe)
#include "tst_apercu_classe.moc"

void tst_apercu_classe::nom_tres_long_data()
{
    QTest::addColumn<int>("longueur");
    QTest::addRow("200 characters, as line 1 of a .PAR allows") << 200;
    QTest::addRow("10 kB from a damaged file") << 10000;
}

// The window stays within the screen, its close button in sight; the name is cut, whole in the tip.
void tst_apercu_classe::nom_tres_long()
{
    QFETCH(int, longueur);
    QString nom;
    // The name is built from a tagged phrase repeated and then cut to the exact length.
    while (nom.size() < longueur)
        nom += QStringLiteral("Classe <b>de</b> ");
    nom.truncate(longueur);
    inst->etat.nom_classe = nom;
    apercu_classe w(inst->etat);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect ecran = w.screen()->availableGeometry();
    QVERIFY2(w.width() <= ecran.width(), qPrintable(QString::number(w.width())));
    QVERIFY(w.height() <= ecran.height());
    // The right edge of the close button, in window coordinates, must lie within the window.
    QVERIFY(w.btn_quitter->mapTo(&w, QPoint(w.btn_quitter->width(), 0)).x() <= w.width());
    // The cast relies on Etiqu_titre being an EtiquetteElidee.
    auto* titre = static_cast<EtiquetteElidee*>(w.Etiqu_titre);
    QVERIFY(titre->text().endsWith(QChar(0x2026)));
    // The cut text, ellipsis included, fits the label's contents width.
    QVERIFY(titre->fontMetrics().horizontalAdvance(titre->text()) <= titre->contentsRect().width());
    QCOMPARE(titre->texte_complet(), inst->etat.texte_caption(662) + " : " + nom);
    // The tip escapes the name for HTML, so its tags appear as text.
    QVERIFY(titre->toolTip().contains(nom.left(40).toHtmlEscaped()));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "common/etat_commun.h"
#include "etiquettes.h"
#include "modal.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "results/bilan.h"
#include "results/fichier_resultats.h"
#include "results/journal.h"
#include "results/ligne_resultat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// The results file copied from the test data into a fresh folder before each test.
const QString nom_fichier = QStringLiteral("ZUM_0312.DAT");

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList textes(const QListWidget* liste)
{
    QStringList t;
    for (int k = 0; k < liste->count(); ++k)
        t << liste->item(k)->text();
    return t;
}

// Assumes every line ends with CR LF: chopped(1) removes one byte after the split on LF, and empty
// pieces are dropped.
QStringList lignes_du_fichier(const QString& chemin)
{
    QStringList l;
    for (const QByteArray& b : lire(chemin).split('\n'))
        if (!b.isEmpty())
            l << QString::fromLatin1(b.chopped(1));
    return l;
}

// The sort arrows and buttons show their state by text colour, compared with the echelle::couleur
// steps.
QColor couleur_texte(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

// Clears the selection first, then selects the rows by index, so the order of `rangs` does not
// matter.
void choisir(QListWidget* liste, std::initializer_list<int> rangs)
{
    liste->clearSelection();
    for (int r : rangs)
        liste->item(r)->setSelected(true);
}

// Answers the next message box and keeps its text and title.
void noter_boite(QMessageBox::StandardButton bouton, QString* texte, QString* titre)
{
    // Modal windows that are not message boxes are ignored; the pointers are captured by value, so
    // their targets must outlive the box.
    quand_modal([=](QWidget* w) {
        if (auto* boite = qobject_cast<QMessageBox*>(w)) {
            *texte = boite->text();
            *titre = boite->windowTitle();
            boite->button(bouton)->click();
        }
    });
}

} // namespace

// Each test opens a pupil's results list on a fresh copy of the same file and checks sorting,
// printing, deletion and undo, against the file on disk.
class tst_bilan : public QObject {
    Q_OBJECT
private slots:
    void init();
    void ouverture_triee_sur_la_date();
    void fichier_absent_liste_vide();
    void fichier_vide();
    void fleches_data();
    void fleches();
    void colonnes_alignees();
    void imprimer_trois_lignes();
    void impression_impossible();
    void rien_de_choisi_data();
    void rien_de_choisi();
    void effacer_data();
    void effacer();
    void effacer_garde_les_lignes_ajoutees();
    void annuler_l_effacement_data();
    void annuler_l_effacement();
    void six_cents_lignes();
    void octets_gardes_tels_quels();
    void tout_effacer();
    void reecriture_impossible();
    void echap_ferme();
    void croix_ferme();
    void conseils();
    void rien_de_courant_a_l_ouverture();
    void textes_sans_balises();

private:
    // Gives null when the window is never exposed, hence the QVERIFY(b) after each call.
    std::unique_ptr<bilan> ouvrir();

    // Replaced in init, so the previous test's folder is removed and each test starts from an
    // unchanged copy.
    std::unique_ptr<QTemporaryDir> dossier;
    EtatCommun etat;
};

void tst_bilan::init()
{
    dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::copy(
        QStringLiteral(ZUMI_DONNEES_TEST "/results/") + nom_fichier, dossier->filePath(nom_fichier)));
    // Owner read and write, so the copy can be rewritten even when the source file cannot.
    QFile(dossier->filePath(nom_fichier)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    etat = EtatCommun();
    etat.captions.charger_captions(QStringLiteral(ZUMI_DONNEES_TEST "/results/captions.txt"));
    // chemin_bilan ends with a slash, as the file name is appended to it.
    etat.chemin_bilan = dossier->path() + QLatin1Char('/');
    etat.fichier_resultats = nom_fichier;
    etat.nom_eleve = QStringLiteral("Léa");
    etat.nom_classe = QStringLiteral("CM2");
}

std::unique_ptr<bilan> tst_bilan::ouvrir()
{
    auto b = std::make_unique<bilan>(etat);
    b->show();
    if (!QTest::qWaitForWindowExposed(b.get()))
        return nullptr;
    return b;
}

void tst_bilan::ouverture_triee_sur_la_date()
{
    auto b = ouvrir();
    QVERIFY(b);
    QCOMPARE(b->Etiqu_nom->text(), QStringLiteral("Résultats : Léa"));
    QCOMPARE(b->Etiqu_libelle->text(), etat.texte_caption(830));
    QStringList dates;
    for (const QString& l : textes(b->liste_bilan))
        dates << l.left(8);
    // The list opens sorted by date, newest first.
    QCOMPARE(dates,
        (QStringList { "25-03-02", "25-02-14", "25-01-20", "24-12-31", "24-07-08", "24-03-03", "24-01-05",
            "23-09-09", "23-06-15", "22-11-30" }));
    // The active arrow is at colour step 4, the six others at step 1.
    QCOMPARE(couleur_texte(b->btn_trier[0]), echelle::couleur(4));
    for (int i = 1; i < 7; ++i)
        QCOMPARE(couleur_texte(b->btn_trier[i]), echelle::couleur(1));
    QCOMPARE(b->btn_trier[3]->text(), echelle::caractere_wingdings(0xF2));
    QCOMPARE(b->liste_bilan->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(b->Btn_imprimer->isVisible());
}

void tst_bilan::fichier_absent_liste_vide()
{
    etat.fichier_resultats = QStringLiteral("ZUM_0313.DAT");
    auto b = ouvrir();
    QVERIFY(b);
    QCOMPARE(b->liste_bilan->count(), 0);
    QVERIFY(!QFileInfo::exists(dossier->filePath("ZUM_0313.DAT")));
}

void tst_bilan::fichier_vide()
{
    QFile f(dossier->filePath(nom_fichier));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    auto b = ouvrir();
    QVERIFY(b);
    QCOMPARE(b->liste_bilan->count(), 0);
    QCOMPARE(b->Etiqu_libelle->text(), etat.texte_caption(830));
    QCOMPARE(couleur_texte(b->btn_trier[0]), echelle::couleur(4));
}

void tst_bilan::fleches_data()
{
    QTest::addColumn<int>("fleche");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QStringList>("attendu");
    // Each row gives the arrow, the 1-based column where its field starts in a line, the field
    // width and the values expected top to bottom.
    QTest::addRow("date") << 0 << 1 << 8
                          << QStringList { "25-03-02", "25-02-14", "25-01-20", "24-12-31", "24-07-08",
                                 "24-03-03", "24-01-05", "23-09-09", "23-06-15", "22-11-30" };
    // Titles run from Îles down to Anim: Î and É come before J, as by character code.
    QTest::addRow("titre") << 1 << 10 << 4
                           << QStringList { "Îles", "Écri", "Jeux", "Hist", "Gram", "Fleu", "Date", "Capi",
                                  "Bate", "Anim" };
    // Numbers are compared by value: 1000, then 100, then 60.
    QTest::addRow("total") << 2 << 56 << 4
                           << QStringList { "1000", "100", "60", "48", "36", "24", "16", "12", "8", "5" };
    QTest::addRow("trouvees") << 3 << 61 << 4
                              << QStringList { "100", "45", "20", "12", "11", "9", "7", "3", "1", "0" };
    QTest::addRow("aides") << 4 << 66 << 4
                           << QStringList { "10", "8", "7", "6", "5", "4", "3", "2", "1", "0" };
    QTest::addRow("erreurs") << 5 << 71 << 4
                             << QStringList { "25", "15", "7", "6", "5", "4", "3", "2", "1", "0" };
    QTest::addRow("secondes") << 6 << 76 << 4
                              << QStringList { "3000", "2345", "1500", "999", "600", "125", "60", "45", "30",
                                     "7" };
}

void tst_bilan::fleches()
{
    QFETCH(int, fleche);
    QFETCH(int, colonne);
    QFETCH(int, largeur);
    QFETCH(QStringList, attendu);
    auto b = ouvrir();
    QVERIFY(b);
    // Sort elsewhere first, so that the click really changes the order.
    b->trier(fleche == 1 ? 2 : 1);
    QTest::mouseClick(b->btn_trier[fleche], Qt::LeftButton);
    QStringList valeurs;
    for (const QString& l : textes(b->liste_bilan))
        valeurs << l.mid(colonne - 1, largeur).trimmed();
    QCOMPARE(valeurs, attendu);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(couleur_texte(b->btn_trier[i]), echelle::couleur(i == fleche ? 4 : 1));
    QCOMPARE(b->Etiqu_libelle->text(), etat.texte_caption(830));
    // A second click sorts again the same way.
    QTest::mouseClick(b->btn_trier[fleche], Qt::LeftButton);
    QStringList encore;
    for (const QString& l : textes(b->liste_bilan))
        encore << l.mid(colonne - 1, largeur).trimmed();
    QCOMPARE(encore, attendu);
}

// Each arrow stands over its field, left to right, inside the panel.
void tst_bilan::colonnes_alignees()
{
    auto b = ouvrir();
    QVERIFY(b);
    for (int i = 0; i < 7; ++i) {
        const QRect r = b->btn_trier[i]->geometry();
        QVERIFY(r.left() >= b->liste_bilan->x());
        QVERIFY(r.right() < b->liste_bilan->geometry().right());
        if (i > 0)
            QVERIFY(r.left() > b->btn_trier[i - 1]->geometry().right());
    }
}

void tst_bilan::imprimer_trois_lignes()
{
    auto b = ouvrir();
    QVERIFY(b);
    // Rows are chosen out of order, yet the log gets them in list order: 1, 3, 6.
    choisir(b->liste_bilan, { 6, 1, 3 });
    const QStringList attendues { b->liste_bilan->item(1)->text(), b->liste_bilan->item(3)->text(),
        b->liste_bilan->item(6)->text() };
    QTest::mouseClick(b->Btn_imprimer, Qt::LeftButton);
    // The button stays: pressed again, it adds nothing already in the log.
    QVERIFY(b->Btn_imprimer->isVisible());
    QCOMPARE(couleur_texte(b->Btn_imprimer), echelle::couleur(1));

    const QStringList lignes = lignes_du_fichier(chemin_journal(etat));
    QCOMPARE(lignes.size(), 1 + 3 + 3 + 1);
    QVERIFY(lignes[0].startsWith("{\\rtf1"));
    QCOMPARE(lignes[1],
        QStringLiteral("\\viewkind4\\uc1\\pard\\f0\\fs24 ZUMI : Zumi essai - CM2 - \\b Léa\\b0\\par"));
    // The three lines in list order, the exercise title made safe for RTF.
    QVERIFY(attendues[0].contains("Histoire {RTF} \\ essai"));
    // In the log, braces become parentheses and a backslash a bar, and each line ends with \par.
    QCOMPARE(lignes[4], QString(attendues[0]).replace("{RTF} \\", "(RTF) |") + "\\par");
    QCOMPARE(lignes[5], attendues[1] + "\\par");
    QCOMPARE(lignes[6], attendues[2] + "\\par");
    // The list itself is not changed by printing.
    QCOMPARE(b->liste_bilan->count(), 10);
}

// The log cannot be written: the teacher is told and may print again.
void tst_bilan::impression_impossible()
{
    auto b = ouvrir();
    QVERIFY(b);
    const QString ailleurs = dossier->path() + "_ailleurs";
    // Moving the whole folder away makes the log impossible to write; it is moved back before
    // journal_existe looks for the log.
    QVERIFY(QDir().rename(dossier->path(), ailleurs));
    choisir(b->liste_bilan, { 0 });
    QString texte, titre;
    noter_boite(QMessageBox::Ok, &texte, &titre);
    QTest::mouseClick(b->Btn_imprimer, Qt::LeftButton);
    QVERIFY(QDir().rename(ailleurs, dossier->path()));
    QVERIFY(texte.startsWith(etat.texte_caption(590)));
    QCOMPARE(titre, etat.texte_caption(313));
    QVERIFY(b->Btn_imprimer->isVisible());
    QCOMPARE(couleur_texte(b->Btn_imprimer), echelle::couleur(1));
    // A failed print leaves no log behind.
    QVERIFY(!journal_existe(etat));
}

void tst_bilan::rien_de_choisi_data()
{
    QTest::addColumn<bool>("imprimer");
    QTest::addRow("imprimer") << true;
    QTest::addRow("effacer") << false;
}

void tst_bilan::rien_de_choisi()
{
    QFETCH(bool, imprimer);
    auto b = ouvrir();
    QVERIFY(b);
    b->liste_bilan->clearSelection();
    // With nothing selected, either button gives the same message, and neither the file, the log
    // nor the list changes.
    const QByteArray avant = lire(dossier->filePath(nom_fichier));
    QString texte, titre;
    noter_boite(QMessageBox::Ok, &texte, &titre);
    QTest::mouseClick(imprimer ? b->Btn_imprimer : b->btn_effacer, Qt::LeftButton);
    QCOMPARE(texte, etat.texte_caption(317));
    QCOMPARE(titre, etat.texte_caption(313));
    QVERIFY(b->Btn_imprimer->isVisible());
    QVERIFY(!journal_existe(etat));
    QCOMPARE(lire(dossier->filePath(nom_fichier)), avant);
    QCOMPARE(b->liste_bilan->count(), 10);
}

void tst_bilan::effacer_data()
{
    QTest::addColumn<bool>("oui");
    QTest::addRow("oui") << true;
    QTest::addRow("non") << false;
}

void tst_bilan::effacer()
{
    QFETCH(bool, oui);
    auto b = ouvrir();
    QVERIFY(b);
    b->trier(5);
    const QStringList avant = textes(b->liste_bilan);
    const QByteArray fichier_avant = lire(dossier->filePath(nom_fichier));
    choisir(b->liste_bilan, { 0, 3, 9 });
    QString texte, titre;
    noter_boite(oui ? QMessageBox::Yes : QMessageBox::No, &texte, &titre);
    QTest::mouseClick(b->btn_effacer, Qt::LeftButton);
    QCOMPARE(texte, etat.texte_caption(318));
    QCOMPARE(couleur_texte(b->btn_effacer), echelle::couleur(1));
    // Answering No leaves both the list and the file as they were.
    if (!oui) {
        QCOMPARE(textes(b->liste_bilan), avant);
        QCOMPARE(lire(dossier->filePath(nom_fichier)), fichier_avant);
        return;
    }
    const QStringList choisies { avant.at(0), avant.at(3), avant.at(9) };
    // The file keeps its own order and loses exactly the chosen lines, as Windows-1252 with CR LF.
    QByteArray attendu;
    QStringList dans_le_fichier;
    for (const QByteArray& l : fichier_avant.split('\n')) {
        // Lines are read as Latin-1 and lose a trailing CR if present, to compare them with the
        // list's text.
        const QString texte = QString::fromLatin1(l).chopped(l.endsWith('\r') ? 1 : 0);
        if (!l.isEmpty() && !choisies.contains(texte)) {
            attendu += texte.toLatin1() + "\r\n";
            dans_le_fichier << texte;
        }
    }
    QCOMPARE(lire(dossier->filePath(nom_fichier)), attendu);
    // The list shows the file as it is now, still sorted on the column chosen.
    QCOMPARE(textes(b->liste_bilan), trier_liste(dans_le_fichier, colonnes_tri[5]));
    // Sorted again, the count after the headings is that of the lines left.
    QCOMPARE(b->Etiqu_libelle->text(), etat.texte_caption(830));
}

// Lines added to the file by another computer after the window read it are kept by a
// deletion; the teacher is told that the list was out of date and sees the file as it is.
void tst_bilan::effacer_garde_les_lignes_ajoutees()
{
    auto b = ouvrir();
    QVERIFY(b);
    // A line in the file's own fixed-width layout, added after the window read the file, as if
    // from another computer.
    const QString nouvelle = QStringLiteral("26-01-01|Ajoutée ailleurs                             |  12|  12|   0|   0|  10|");
    QVERIFY(ajouter_resultat(dossier->filePath(nom_fichier), nouvelle, nullptr));
    const QString effacee = b->liste_bilan->item(2)->text();
    choisir(b->liste_bilan, { 2 });
    QStringList textes_boites;
    const auto noter_et_repondre = [&textes_boites](QWidget* w, QMessageBox::StandardButton bouton) {
        if (auto* boite = qobject_cast<QMessageBox*>(w)) {
            textes_boites << boite->text();
            boite->button(bouton)->click();
        }
    };
    // The handler for the second box is registered inside the first one, so it answers the notice
    // that follows the Yes.
    quand_modal([&](QWidget* w) {
        noter_et_repondre(w, QMessageBox::Yes);
        quand_modal([&](QWidget* w2) { noter_et_repondre(w2, QMessageBox::Ok); });
    });
    QTest::mouseClick(b->btn_effacer, Qt::LeftButton);
    QCOMPARE(textes_boites.size(), 2);
    QCOMPARE(textes_boites.at(1), etat.texte_caption(690));
    const QStringList dans_fichier = lignes_du_fichier(dossier->filePath(nom_fichier));
    // 10 lines, plus the one added, minus the one deleted, leave 10.
    QCOMPARE(dans_fichier.size(), 10);
    QVERIFY(dans_fichier.contains(nouvelle));
    QVERIFY(!dans_fichier.contains(effacee));
    QVERIFY(textes(b->liste_bilan).contains(nouvelle));
}

void tst_bilan::annuler_l_effacement_data()
{
    QTest::addColumn<bool>("au_clavier");
    QTest::addRow("bouton") << false;
    QTest::addRow("Ctrl+Z") << true;
}

// The deleted lines come back at their places; a line another computer added meanwhile stays.
void tst_bilan::annuler_l_effacement()
{
    QFETCH(bool, au_clavier);
    auto b = ouvrir();
    QVERIFY(b);
    const QByteArray fichier_avant = lire(dossier->filePath(nom_fichier));
    // The undo button stays hidden until a deletion is made.
    QVERIFY(!b->btn_annuler->isVisible());
    choisir(b->liste_bilan, { 0, 3, 9 });
    repondre_boite(QMessageBox::Yes);
    QTest::mouseClick(b->btn_effacer, Qt::LeftButton);
    // 10 lines less the 3 chosen leave 7.
    QCOMPARE(b->liste_bilan->count(), 7);
    QVERIFY(b->btn_annuler->isVisible());
    const QString nouvelle = QStringLiteral("26-01-01|Ajoutée ailleurs                             |  12|  12|   0|   0|  10|");
    QVERIFY(ajouter_resultat(dossier->filePath(nom_fichier), nouvelle, nullptr));
    if (au_clavier)
        QTest::keyClick(b.get(), Qt::Key_Z, Qt::ControlModifier);
    else
        QTest::mouseClick(b->btn_annuler, Qt::LeftButton);
    // The original bytes come back exactly, the foreign line still at the end, so the deleted
    // lines return to their places and are not appended.
    QCOMPARE(lire(dossier->filePath(nom_fichier)), fichier_avant + nouvelle.toLatin1() + "\r\n");
    // 7 left, 3 put back and the foreign line make 11.
    QCOMPARE(b->liste_bilan->count(), 11);
    QVERIFY(!b->btn_annuler->isVisible());
    // Once only: a second undo has nothing left to put back.
    QTest::keyClick(b.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(b->liste_bilan->count(), 11);
}

void tst_bilan::six_cents_lignes()
{
    QFile f(dossier->filePath(nom_fichier));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QStringList ecrites;
    for (int k = 0; k < 600; ++k) {
        const QString l
            = QStringLiteral("%1-01-01|Exercice %2").arg(10 + k % 90).arg(k, 3, 10, QLatin1Char('0'));
        ecrites << l;
        f.write(l.toLatin1() + "\r\n");
    }
    f.close();

    auto b = ouvrir();
    QVERIFY(b);
    // Only 500 lines are shown; lignes_cachees gives the 100 after them, in file order.
    QCOMPARE(b->liste_bilan->count(), 500);
    QCOMPARE(b->Etiqu_libelle->text(), etat.texte_caption(830));
    QCOMPARE(b->lignes_cachees(), ecrites.mid(500));

    const QString effacee = b->liste_bilan->item(42)->text();
    choisir(b->liste_bilan, { 42 });
    repondre_boite(QMessageBox::Yes);
    QTest::mouseClick(b->btn_effacer, Qt::LeftButton);
    const QStringList dans_fichier = lignes_du_fichier(dossier->filePath(nom_fichier));
    // Every other line stays, the 100 the list did not show included, in the file's order.
    QStringList e = ecrites;
    // removeOne is enough because no two lines are alike.
    e.removeOne(effacee);
    QCOMPARE(dans_fichier, e);
    QCOMPARE(b->liste_bilan->count(), 500);
    QCOMPARE(b->lignes_cachees(), dans_fichier.mid(500));
}

// Bytes that Windows-1252 gives no character (0x81, 0x8D, 0x9D), in a line shown and in the lines
// beyond the list: a deletion writes every other line back byte for byte.
void tst_bilan::octets_gardes_tels_quels()
{
    QByteArrayList ecrites;
    for (int k = 0; k < 502; ++k)
        ecrites << QByteArray::number(10 + k % 90) + "-01-01|Exercice " + QByteArray::number(k);
    ecrites[0] += " \x8d";
    ecrites[500] += " \x81";
    ecrites[501] += " \x9d\xe9";
    QFile f(dossier->filePath(nom_fichier));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(ecrites.join("\r\n") + "\r\n");
    f.close();

    auto b = ouvrir();
    QVERIFY(b);
    QCOMPARE(b->liste_bilan->count(), 500);
    int effacee = -1;
    // Lines dated 60-01-01 have k = 50, 140, 230, 320, 410 or 500; k = 500 is not shown, so the
    // chosen line is plain ASCII and toLatin1 gives back its exact bytes.
    for (int k = 0; k < 500 && effacee < 0; ++k)
        if (b->liste_bilan->item(k)->text().startsWith(QLatin1String("60-01-01")))
            effacee = k;
    QVERIFY(effacee >= 0);
    const QByteArray octets_effaces = b->liste_bilan->item(effacee)->text().toLatin1();
    choisir(b->liste_bilan, { effacee });
    repondre_boite(QMessageBox::Yes);
    QTest::mouseClick(b->btn_effacer, Qt::LeftButton);
    // The list shows the file again: its first 500 lines of the 501 left.
    QCOMPARE(b->liste_bilan->count(), 500);

    QByteArrayList relues = lire(dossier->filePath(nom_fichier)).split('\n');
    QCOMPARE(relues.takeLast(), QByteArray());
    for (QByteArray& l : relues) {
        QVERIFY(l.endsWith('\r'));
        l.chop(1);
    }
    // The two hidden lines, now at positions 499 and 500, are written back byte for byte.
    QCOMPARE(relues.mid(499), ecrites.mid(500));
    QByteArrayList attendues = ecrites;
    attendues.removeOne(octets_effaces);
    QCOMPARE(attendues.size(), 501);
    // Order aside, the file holds every line written except the one deleted.
    std::sort(relues.begin(), relues.end());
    std::sort(attendues.begin(), attendues.end());
    QCOMPARE(relues, attendues);
}

void tst_bilan::tout_effacer()
{
    auto b = ouvrir();
    QVERIFY(b);
    b->liste_bilan->selectAll();
    repondre_boite(QMessageBox::Yes);
    QTest::mouseClick(b->btn_effacer, Qt::LeftButton);
    QCOMPARE(b->liste_bilan->count(), 0);
    // The file stays in place, empty.
    QVERIFY(QFileInfo::exists(dossier->filePath(nom_fichier)));
    QCOMPARE(QFileInfo(dossier->filePath(nom_fichier)).size(), 0);
}

// The folder vanishes while the window is open: the rewrite fails, the teacher is told,
// and the list shows again what the file holds.
void tst_bilan::reecriture_impossible()
{
    auto b = ouvrir();
    QVERIFY(b);
    const QString ailleurs = dossier->path() + "_ailleurs";
    QVERIFY(QDir().rename(dossier->path(), ailleurs));
    choisir(b->liste_bilan, { 0, 1 });
    QString texte, titre;
    quand_modal([&](QWidget* w) {
        auto* boite = qobject_cast<QMessageBox*>(w);
        if (!boite)
            return;
        // Only the question has a Yes button; once it is answered, a handler is set for the error
        // box that follows.
        if (boite->button(QMessageBox::Yes)) {
            boite->button(QMessageBox::Yes)->click();
            noter_boite(QMessageBox::Ok, &texte, &titre);
        }
    });
    QTest::mouseClick(b->btn_effacer, Qt::LeftButton);
    QVERIFY(texte.startsWith(etat.texte_caption(589)));
    QCOMPARE(b->liste_bilan->count(), 0); // the file is not there any more
    QVERIFY(QDir().rename(ailleurs, dossier->path()));
    QCOMPARE(lignes_du_fichier(dossier->filePath(nom_fichier)).size(), 10);

    // Back in place, the same deletion works.
    b->lire_resultats();
    QCOMPARE(b->liste_bilan->count(), 10);
    const QStringList avant = textes(b->liste_bilan);
    choisir(b->liste_bilan, { 0, 1 });
    repondre_boite(QMessageBox::Yes);
    QTest::mouseClick(b->btn_effacer, Qt::LeftButton);
    // Sorted by date, the first two rows are removed and the rest keep their order.
    const QStringList restantes = avant.mid(2);
    QCOMPARE(textes(b->liste_bilan), restantes);
    QStringList dans_fichier = lignes_du_fichier(dossier->filePath(nom_fichier));
    QStringList attendues = restantes;
    dans_fichier.sort();
    attendues.sort();
    QCOMPARE(dans_fichier, attendues);
}

void tst_bilan::echap_ferme()
{
    auto b = ouvrir();
    QVERIFY(b);
    QTest::keyClick(b->liste_bilan, Qt::Key_Down);
    QVERIFY(b->isVisible());
    // Escape, even with the focus in the list, closes the window as rejected.
    QTest::keyClick(b->liste_bilan, Qt::Key_Escape);
    QVERIFY(!b->isVisible());
    QCOMPARE(b->result(), int(QDialog::Rejected));
}

void tst_bilan::croix_ferme()
{
    auto b = ouvrir();
    QVERIFY(b);
    QTest::mouseClick(b->btn_quitter, Qt::LeftButton);
    QVERIFY(!b->isVisible());
}

void tst_bilan::conseils()
{
    auto b = ouvrir();
    QVERIFY(b);
    // Each control with the caption its hover should put in the tip label.
    const std::pair<QWidget*, int> cas[] = { { b->btn_trier[2], 315 }, { b->liste_bilan->viewport(), 320 },
        { b->Btn_imprimer, 321 }, { b->btn_effacer, 322 }, { b->btn_quitter, 323 } };
    for (const auto& [controle, caption] : cas) {
        QTest::mouseMove(controle, controle->rect().center());
        // QTRY waits for the hover to update the tip.
        QTRY_COMPARE(b->Etiqu_conseil->text(), etat.texte_caption(caption));
    }
    // Hovering a control without a tip empties the label, and a click on the label empties it as
    // well.
    QTest::mouseMove(b->Etiqu_libelle, b->Etiqu_libelle->rect().center());
    QTRY_COMPARE(b->Etiqu_conseil->text(), QString());
    QTest::mouseMove(b->btn_quitter, b->btn_quitter->rect().center());
    QTRY_COMPARE(b->Etiqu_conseil->text(), etat.texte_caption(323));
    QTest::mouseClick(b->Etiqu_conseil, Qt::LeftButton);
    QCOMPARE(b->Etiqu_conseil->text(), QString());
}

// The list opens with no line framed as if chosen; the first Down key takes the first line.
void tst_bilan::rien_de_courant_a_l_ouverture()
{
    auto b = ouvrir();
    QVERIFY(b);
    b->liste_bilan->setFocus();
    QTRY_VERIFY(b->liste_bilan->hasFocus());
    // No current row at opening, and the first Down key selects row 0 alone.
    QCOMPARE(b->liste_bilan->currentRow(), -1);
    QVERIFY(b->liste_bilan->selectedItems().isEmpty());
    QTest::keyClick(b->liste_bilan, Qt::Key_Down);
    QCOMPARE(b->liste_bilan->currentRow(), 0);
    QCOMPARE(b->liste_bilan->selectedItems(), QList<QListWidgetItem*> { b->liste_bilan->item(0) });
}

void tst_bilan::textes_sans_balises()
{
    etat.nom_eleve = QStringLiteral("<u>Tom</u>");
    auto b = ouvrir();
    QVERIFY(b);
    // No label of the window is reported by etiquettes_a_balises, and the pupil's tags are shown
    // as written.
    QCOMPARE(etiquettes_a_balises(b.get()), QStringList());
    QCOMPARE(b->Etiqu_nom->text(), QStringLiteral("Résultats : <u>Tom</u>"));
}

QTEST_MAIN(tst_bilan)
#include "tst_bilan.moc"

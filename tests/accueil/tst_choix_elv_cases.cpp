// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The main window's name cells as a user meets them: the name box and its keys, the tips,
// long names, pasted and filtered text.
#include "common/boite_saisie.h"
#include "common/splash.h"
#include "accueil/choix_elv.h"
#include "platform/echelle.h"

#include "banc_choix_elv.h"
#include "modal.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

// Drives a real Choix_elv window with QTest clicks and keystrokes on its name cells, then checks
// the widgets and the bytes Installation finds in the group file. Each test builds its own
// Installation, fills group 0 with classe_type() or with an empty Eleves, and starts a window on
// it with demarrer before acting. The one EtatCommun member is handed to every window, prompt and
// splash built here, so they all read and write the same state. Data-driven cases pair a _data
// table with a QFETCH body: arrow moves, font shrinking, tip captions and pasted text are each
// checked from a single body.
class TstChoixElvCases : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void deplacements_saisie_data();
    void deplacements_saisie();
    void noms_tapes_puis_relus();
    void passage_sur_un_eleve();
    void mot_passe_montre_sous_la_saisie();
    void textes_bruts();
    void nom_trop_long_data();
    void nom_trop_long();
    void conseil_apres_clic();
    void conseils_data();
    void conseils();
    void saisie_filtree();
    void texte_colle_data();
    void texte_colle();
    void echap_pendant_saisie();

private:
    // Shared by every test of the class and never reset by it, so a value one test leaves here
    // (reglages.contact, num_classe) is still set when the next test builds its window.
    EtatCommun etat;
};

void TstChoixElvCases::initTestCase()
{
    // Qt calls initTestCase once before the first test, so the setup done by initialiser_banc is
    // in place before any window below is built.
    initialiser_banc();
}

// The rows give the grid rule: Down adds four and Up takes four away (5 -> 9, 9 -> 5). Down from
// the last row goes to the top of the next column (40 -> 1), and Up from the first row goes to the
// bottom of the previous one (2 -> 41). Left and Right step by one, and the first and last cells
// (0, 43) stop there.
void TstChoixElvCases::deplacements_saisie_data()
{
    QTest::addColumn<int>("depart");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("arrivee");
    QTest::addRow("Up 2 -> 41") << 2 << int(Qt::Key_Up) << 41;
    QTest::addRow("Down 41 -> 2") << 41 << int(Qt::Key_Down) << 2;
    QTest::addRow("Down 43 stays") << 43 << int(Qt::Key_Down) << 43;
    QTest::addRow("Up 0 stays") << 0 << int(Qt::Key_Up) << 0;
    QTest::addRow("Right 3 -> 4") << 3 << int(Qt::Key_Right) << 4;
    QTest::addRow("Left 0 stays") << 0 << int(Qt::Key_Left) << 0;
    QTest::addRow("Right 43 stays") << 43 << int(Qt::Key_Right) << 43;
    QTest::addRow("Down 40 -> 1") << 40 << int(Qt::Key_Down) << 1;
    QTest::addRow("Up 3 -> 42") << 3 << int(Qt::Key_Up) << 42;
    QTest::addRow("Down 5 -> 9") << 5 << int(Qt::Key_Down) << 9;
    QTest::addRow("Up 9 -> 5") << 9 << int(Qt::Key_Up) << 5;
    QTest::addRow("Left 4 -> 3") << 4 << int(Qt::Key_Left) << 3;
}

// The start cell is empty, so a click opens the name box over it. One key is sent to the box, and
// the selection, the box's position and the static case_voisine must all agree on the arrival
// cell.
void TstChoixElvCases::deplacements_saisie()
{
    QFETCH(int, depart);
    QFETCH(int, touche);
    QFETCH(int, arrivee);
    Installation inst;
    inst.groupe(0, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    // Group 0 has no pupils, so whatever the start cell is, the click opens the box rather than
    // selecting a name.
    QTest::mouseClick(f.btn_nom[depart], Qt::LeftButton);
    QVERIFY(f.saisie_ouverte());
    QCOMPARE(f.eleve_choisi, depart);
    QTest::keyClick(f.saisie_nom, Qt::Key(touche));
    QCOMPARE(f.eleve_choisi, arrivee);
    QVERIFY(f.saisie_ouverte());
    // The box is not closed by the move but carried over the arrival cell, at the same position as
    // that cell's label.
    QCOMPARE(f.saisie_nom->pos(), f.btn_nom[arrivee]->pos());
    // case_voisine gets the same int key code that was sent, so the static rule and the key
    // handling have to stay in step.
    QCOMPARE(Choix_elv::case_voisine(depart, touche), arrivee);
    QCOMPARE(inst.fichier_groupe(0), QByteArray(792, ' ')); // empty boxes write nothing
}

// Names are typed with both ways of leaving a cell, an arrow or Return/Enter. A second window then
// opens on the same installation to show what was written.
void TstChoixElvCases::noms_tapes_puis_relus()
{
    Installation inst;
    inst.groupe(0, classe_type());
    {
        // The first window lives only in this block, so it is gone before fiche and the second
        // window read the file.
        Choix_elv f(etat);
        QVERIFY(f.demarrer(inst.programme()));
        QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
        taper(f.saisie_nom, QStringLiteral("Zoé"));
        QTest::keyClick(f.saisie_nom, Qt::Key_Return);
        QVERIFY(!f.saisie_ouverte());
        QCOMPARE(f.eleve_choisi, 10); // still designated for Delete, F5, F6
        QCOMPARE(f.btn_nom[10]->text(), QStringLiteral("Zoé"));
        QCOMPARE(f.aspect(10), Aspect::Eleve);

        QTest::mouseClick(f.btn_nom[11], Qt::LeftButton);
        // "Max" is left by the Right arrow alone, with no Return, and still reads back later:
        // leaving the box with an arrow writes the name.
        QTest::keyClicks(f.saisie_nom, "Max");
        QTest::keyClick(f.saisie_nom, Qt::Key_Right);
        // Right from 11 gives 12, and the following Down from 12 gives 16, the four-cell step of
        // the table above.
        QCOMPARE(f.eleve_choisi, 12);
        QTest::keyClicks(f.saisie_nom, "Ugo");
        QTest::keyClick(f.saisie_nom, Qt::Key_Down);
        QCOMPARE(f.eleve_choisi, 16);
        // The leading spaces are kept in the file record (fiche("  Lou")), yet the reloaded cell
        // shows "Lou".
        QTest::keyClicks(f.saisie_nom, "  Lou");
        QTest::keyClick(f.saisie_nom, Qt::Key_Up);
        // Back over a named cell: the box holds the name, the cursor after it.
        QCOMPARE(f.eleve_choisi, 12);
        QCOMPARE(f.saisie_nom->text(), QStringLiteral("Ugo"));
        QCOMPARE(f.saisie_nom->cursorPosition(), 3);
        // The "o" is added after "Ugo", so cell 12 reads back "Ugoo". Key_Enter commits the same
        // way Return does.
        QTest::keyClicks(f.saisie_nom, "o");
        QTest::keyClick(f.saisie_nom, Qt::Key_Enter);
    }
    QCOMPARE(inst.fiche(0, 16), fiche("  Lou"));
    Choix_elv g(etat);
    QVERIFY(g.demarrer(inst.programme()));
    const QStringList attendus { "Zoé", "Max", "Ugoo", "Lou" };
    const int cellules[] = { 10, 11, 12, 16 };
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(g.btn_nom[cellules[k]]->text(), attendus[k]);
        QCOMPARE(g.aspect(cellules[k]), Aspect::Eleve);
    }
    // Cells nobody typed into keep their classe_type names, and cell 13, visited by no move here,
    // stays empty.
    QCOMPARE(g.btn_nom[0]->text(), QStringLiteral("Anne"));
    QCOMPARE(g.aspect(13), Aspect::Vide);
}

void TstChoixElvCases::passage_sur_un_eleve()
{
    Installation inst;
    inst.groupe(0, classe_type());
    // A byte snapshot of the file before anything is done. Every step that must write nothing is
    // compared with it.
    const QByteArray avant = inst.fichier_groupe(0);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    // Passing over Zacharie (cell 23) with the arrows keeps his password.
    QTest::mouseClick(f.btn_nom[19], Qt::LeftButton);
    // Down from 19 lands on 23, so the box now holds the existing name.
    QTest::keyClick(f.saisie_nom, Qt::Key_Down);
    QCOMPARE(f.saisie_nom->text(), QStringLiteral("Zacharie"));
    // A second Down moves on to 27 without a change, and the file stays identical to avant.
    QTest::keyClick(f.saisie_nom, Qt::Key_Down);
    QCOMPARE(inst.fichier_groupe(0), avant);

    // Emptied and committed: the pupil stays, on screen and in the file.
    QTest::keyClick(f.saisie_nom, Qt::Key_Up);
    f.saisie_nom->selectAll();
    QTest::keyClick(f.saisie_nom, Qt::Key_Backspace);
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    QCOMPARE(inst.fichier_groupe(0), avant);
    QCOMPARE(f.btn_nom[23]->text(), QStringLiteral("Zacharie"));
    QCOMPARE(f.aspect(23), Aspect::Eleve);

    // Renamed: a new pupil in the cell, without password.
    QTest::mouseClick(f.btn_nom[19], Qt::LeftButton);
    QTest::keyClick(f.saisie_nom, Qt::Key_Down);
    QTest::keyClicks(f.saisie_nom, "s");
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    QCOMPARE(inst.fiche(0, 23), fiche("Zacharies"));
}

// A teacher password "abc" is written first, so F5 asks for it before showing a cell's password.
void TstChoixElvCases::mot_passe_montre_sous_la_saisie()
{
    Installation inst;
    inst.groupe(0, classe_type());
    QVERIFY(ecrire_parametres(inst.groupes(), 0,
        { QStringLiteral("CE1"), true, QStringLiteral("abc"), false }, QStringLiteral("Classe")));
    const QByteArray avant = inst.fichier_groupe(0);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    // F5 over an empty cell being typed into shows its (empty) password in red...
    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    {
        // The prompt that F5 opens is answered with the password just written, so the key is let
        // through.
        Repondeur r({ Repondeur::saisie(QStringLiteral("abc")) });
        QTest::keyClick(f.saisie_nom, Qt::Key_F5);
        QVERIFY(r.toutes_donnees());
    }
    QCOMPARE(fond(f.btn_nom[10]), echelle::couleur(4));
    // ...and leaving the cell empty turns it grey again, not red.
    QTest::mouseClick(f.btn_nom[11], Qt::LeftButton);
    QCOMPARE(f.eleve_choisi, 11);
    // The click on 11 leaves 10 with no name. It goes back to Vide, and nothing reaches the file.
    QCOMPARE(f.aspect(10), Aspect::Vide);
    QCOMPARE(fond(f.btn_nom[10]), echelle::couleur(8));
    QCOMPARE(encre(f.btn_nom[10]), echelle::couleur(15));
    QCOMPARE(inst.fichier_groupe(0), avant);
}

// Every label that can show user or settings text must use Qt::PlainText. A name such as "<u>Tom"
// then shows its tags instead of being drawn as underlined markup.
void TstChoixElvCases::textes_bruts()
{
    Installation inst;
    Eleves eleves;
    eleves[0] = { QStringLiteral("<u>Tom"), QString() };
    eleves[1] = { QStringLiteral("<b>Zoé</b>"), QString() };
    inst.groupe(0, eleves);
    QVERIFY(ecrire_parametres(inst.groupes(), 0, { QStringLiteral("<i>CE1</i>"), false, QString(), false },
        QStringLiteral("Classe")));
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QCOMPARE(f.btn_nom[0]->text(), QStringLiteral("<u>Tom"));
    QCOMPARE(f.Liste_classes->currentText(), QStringLiteral("<i>CE1</i>"));
    // The prompt and the splash are built only so their labels can join the list; preparer puts
    // markup into the prompt on purpose.
    boite_saisie invite(etat, &f);
    invite.preparer(QStringLiteral("<b>Ton mot de passe</b>"), 3, true);
    splash depart(etat, &f);
    const QList<std::pair<const char*, QLabel*>> etiquettes { { "name cell", f.btn_nom[0] },
        { "selected name cell", f.btn_nom[1] }, { "tip line", f.Etiqu_conseil },
        { "title", f.support_titre->Etiqu_titre[0] }, { "title shadow", f.support_titre->Etiqu_titre[1] },
        { "input box prompt", invite.Etiqu_comment }, { "start window address", depart.etiq } };
    // Cell 1 is clicked before the check, so "selected name cell" is tested in its selected look.
    QTest::mouseClick(f.btn_nom[1], Qt::LeftButton);
    for (const auto& [quoi, etiquette] : etiquettes)
        QVERIFY2(etiquette->textFormat() == Qt::PlainText, quoi);

    // The About box shows the settings file's contact lines as written.
    etat.reglages.contact = QStringList { QStringLiteral("<b>École</b> & Cie") };
    // The value starts at RichText, so the check below fails if the handler never ran.
    Qt::TextFormat format = Qt::RichText;
    QString texte;
    // The handler is registered before a_propos opens the box. It records the format and text,
    // then accepts the box so a_propos can return.
    quand_fenetre<QMessageBox>([&](QMessageBox* b) {
        format = b->textFormat();
        texte = b->text();
        b->accept();
    });
    f.a_propos();
    QCOMPARE(format, Qt::PlainText);
    QVERIFY(texte.endsWith(QStringLiteral("<b>École</b> & Cie")));
}

// Each name is tried at two screen sizes. The 15-W row is one character longer than the box lets
// anyone type (see nom.left(14) below), so such a name can only come from the file.
void TstChoixElvCases::nom_trop_long_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("reduit"); // drawn in a smaller font than the others

    for (const QSize ecran : { QSize(800, 600), QSize(1920, 1080) }) {
        const int l = ecran.width();
        QTest::addRow("%d: Mohammed-Amine", l) << ecran << "Mohammed-Amine" << true;
        QTest::addRow("%d: 14 W", l) << ecran << "WWWWWWWWWWWWWW" << true;
        QTest::addRow("%d: 15 W, from a file", l) << ecran << "WWWWWWWWWWWWWWW" << true;
        QTest::addRow("%d: short name", l) << ecran << "Léa" << false;
    }
}

void TstChoixElvCases::nom_trop_long()
{
    QFETCH(QSize, ecran);
    QFETCH(QString, nom);
    QFETCH(bool, reduit);
    // Scaling is set for the row's screen. Retour's destructor sets it back to 800x600 even when a
    // failed QVERIFY or QCOMPARE returns early, so later tests start from the same scale.
    echelle::initialiser(ecran);
    struct Retour {
        ~Retour() { echelle::initialiser(QSize(800, 600)); }
    } retour;
    Installation inst;
    Eleves eleves;
    eleves[5] = { nom, QString() };
    eleves[6] = { QStringLiteral("Tom"), QString() };
    inst.groupe(0, eleves);
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    // A cell shows its name whole when the text's advance in the cell's own font fits the width of
    // its contents rectangle.
    const auto entier = [&](int i) {
        const EtiquetteBouton* c = f.btn_nom[i];
        return QFontMetricsF(c->font()).horizontalAdvance(c->text()) <= c->contentsRect().width();
    };
    QVERIFY(entier(5));
    // The cell's font has a smaller pixel size than police_noms exactly when reduit is true, so
    // short names must not shrink.
    QCOMPARE(f.btn_nom[5]->font().pixelSize() < f.police_noms.pixelSize(), reduit);
    // The cell beside it and an empty cell keep the names' font.
    QCOMPARE(f.btn_nom[6]->font(), f.police_noms);
    QCOMPARE(f.btn_nom[7]->font(), f.police_noms);
    // Selected, then shown again as a pupil: still whole.
    QTest::mouseClick(f.btn_nom[5], Qt::LeftButton);
    QCOMPARE(f.aspect(5), Aspect::Choisi);
    QVERIFY(entier(5));
    QTest::mouseClick(f.btn_nom[6], Qt::LeftButton);
    QVERIFY(entier(5));
    QCOMPARE(f.btn_nom[6]->font(), f.police_noms);

    // Typed into an empty cell: the box shows it whole as well, then the cell.
    QTest::mouseClick(f.btn_nom[9], Qt::LeftButton);
    taper(f.saisie_nom, nom);
    // The box stops at 14 characters, so the 15-W name is cut to 14 here while the shorter names
    // come through unchanged.
    QCOMPARE(f.saisie_nom->text(), nom.left(14));
    QVERIFY(QFontMetricsF(f.saisie_nom->font()).horizontalAdvance(f.saisie_nom->text())
        <= f.saisie_nom->contentsRect().width());
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    QVERIFY(entier(9));
    // The box comes back with the names' font for the next one.
    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    QCOMPARE(f.saisie_nom->font(), f.police_noms);
}

// Follows the caption on the tip line across clicks that happen with the mouse resting on the
// clicked cell, since only the click, not a move, can update it.
void TstChoixElvCases::conseil_apres_clic()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QTest::mouseMove(f.btn_nom[2]);
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(143));
    // The first click selects: the tip says so without the mouse moving.
    QTest::mouseClick(f.btn_nom[2], Qt::LeftButton);
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(144));
    // Another pupil chosen: the first one turning back to a pupil does not take the tip.
    QTest::mouseMove(f.btn_nom[3]);
    QTest::mouseClick(f.btn_nom[3], Qt::LeftButton);
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(144));
    // Typing into an empty cell then Enter: the cell under the mouse is a pupil now.
    QTest::mouseMove(f.btn_nom[10]);
    QTest::mouseClick(f.btn_nom[10], Qt::LeftButton);
    // Empty cell 10 gets its own caption on click. After Return it holds a name, so the line
    // switches to the pupil caption without any mouse move.
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(142));
    taper(f.saisie_nom, QStringLiteral("Zoé"));
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(143));
}

void TstChoixElvCases::conseils_data()
{
    QTest::addColumn<QString>("cible");
    QTest::addColumn<int>("caption"); // 0: the line is emptied; -1: the line keeps what it showed

    // At group 0 there is no earlier group, so the previous arrow only empties the line. The
    // "precedente" row first clicks next, which moves to group 1 and gives that arrow its caption.
    QTest::addRow("next arrow") << "suivante" << 146;
    QTest::addRow("previous arrow") << "precedente" << 147;
    QTest::addRow("previous arrow crossed out") << "precedente barree" << 0;
    QTest::addRow("settings label") << "classe" << 150;
    QTest::addRow("quit") << "quitter" << 148;
    QTest::addRow("logo") << "logo" << 149;
    QTest::addRow("empty cell") << "vide" << 142;
    QTest::addRow("pupil") << "eleve" << 143;
    QTest::addRow("selected pupil") << "choisi" << 144;
    QTest::addRow("password shown") << "mot de passe" << -1;
    QTest::addRow("names panel") << "panneau" << 0;
    QTest::addRow("window") << "fenetre" << 0;
    QTest::addRow("title strip") << "titre" << 0;
}

// Picks a target widget and point for the row. It checks that this widget really is what lies
// under the point, then moves from a pupil cell onto it and compares the tip line with the
// expected caption.
void TstChoixElvCases::conseils()
{
    QFETCH(QString, cible);
    QFETCH(int, caption);
    Installation inst;
    inst.groupe(0, classe_type());
    // With a second group, the next arrow has somewhere to go and the previous arrow is usable
    // once at group 1.
    inst.groupe(1, classe_type());
    QVERIFY(ecrire_parametres(inst.groupes(), 0,
        { QStringLiteral("CE1"), true, QStringLiteral("abc"), false }, QStringLiteral("Classe")));
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QWidget* w = nullptr;
    QPoint ici;
    if (cible == QLatin1String("suivante")) {
        w = f.btn_ClasseSuivante;
    } else if (cible == QLatin1String("precedente")) {
        QTest::mouseClick(f.btn_ClasseSuivante, Qt::LeftButton);
        QCOMPARE(etat.num_classe, 1);
        w = f.btn_classePrecedente;
    } else if (cible == QLatin1String("precedente barree")) {
        w = f.btn_classePrecedente;
    } else if (cible == QLatin1String("classe")) {
        w = f.Etiqu_classe;
    } else if (cible == QLatin1String("quitter")) {
        w = f.btn_quitter;
    } else if (cible == QLatin1String("logo")) {
        w = f.dessin_logo;
    } else if (cible == QLatin1String("vide")) {
        w = f.btn_nom[10];
    } else if (cible == QLatin1String("eleve")) {
        w = f.btn_nom[2];
    } else if (cible == QLatin1String("choisi")) {
        QTest::mouseClick(f.btn_nom[2], Qt::LeftButton);
        w = f.btn_nom[2];
    } else if (cible == QLatin1String("mot de passe")) {
        QTest::mouseClick(f.btn_nom[1], Qt::LeftButton);
        Repondeur r({ Repondeur::saisie(QStringLiteral("abc")) });
        // F5 is sent to the window itself: cell 1 holds a name, so the click only selected it and
        // opened no box.
        QTest::keyClick(&f, Qt::Key_F5);
        QCOMPARE(f.aspect(1), Aspect::MotPasse);
        w = f.btn_nom[1];
    } else if (cible == QLatin1String("panneau")) {
        // Between the second and the third column.
        w = f.support_noms;
        ici = echelle::point(4690, 960);
    } else if (cible == QLatin1String("fenetre")) {
        w = &f;
        // The point (2, 2) is near the window corner, outside every child, which is why the check
        // below expects nullptr for this row.
        ici = QPoint(2, 2);
    } else if (cible == QLatin1String("titre")) {
        w = f.support_titre->Etiqu_titre[0];
    }
    // An invisible or zero-sized target could not receive the mouse move, and the tip would come
    // from some other widget.
    QVERIFY(w && w->isVisible());
    QVERIFY(!w->geometry().isEmpty());
    if (ici.isNull())
        ici = w->rect().center();
    // childAt at the target's point must give back the target itself. If another widget covered
    // that spot, the caption checked afterwards would not be the target's.
    QCOMPARE(w->window()->childAt(w->mapTo(w->window(), ici)), w == &f ? nullptr : w);

    // From a pupil's cell to the target, as the mouse would go.
    QTest::mouseMove(f.btn_nom[4]);
    QCOMPARE(f.Etiqu_conseil->text(), etat.texte_caption(143));
    const QString avant = QStringLiteral("-");
    // The line is set to "-" by hand before the move. A -1 row then shows that the line was left
    // alone, and a 0 row shows that it was actively emptied.
    f.Etiqu_conseil->setText(avant);
    QTest::mouseMove(w, ici);
    // Example: caption 146 expects texte_caption(146), 0 expects an empty string, and -1 expects
    // the "-" set just above.
    const QString attendu = caption > 0 ? etat.texte_caption(caption) : caption == 0 ? QString() : avant;
    QCOMPARE(f.Etiqu_conseil->text(), attendu);
}

// Characters the box does not accept are dropped both when typed and when pasted. A paste is cut
// at the box's length, and the filtered name is what gets written.
void TstChoixElvCases::saisie_filtree()
{
    Installation inst;
    inst.groupe(0, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));

    QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("AΩé€\u4e2dŒ"));
    // From "AΩé€中Œ", the omega and the CJK character are dropped, while A, é, € and Œ are kept.
    QCOMPARE(f.saisie_nom->text(), QStringLiteral("Aé€Œ"));
    QApplication::clipboard()->setText(QStringLiteral("bcdefghijklmnopqrstuvwxyz"));
    f.saisie_nom->paste();
    // The four characters already there leave room for ten of the 25 pasted letters
    // ("bcdefghijk"), which makes 14 in all.
    QCOMPARE(f.saisie_nom->text(), QStringLiteral("Aé€Œbcdefghijk"));
    f.saisie_nom->clear();
    QApplication::clipboard()->setText(QStringLiteral("Jo\u2603\r\nseph"));
    f.saisie_nom->paste();
    // The snowman and the CR LF pair are removed, so the two halves join into "Joseph".
    QCOMPARE(f.saisie_nom->text(), QStringLiteral("Joseph"));
    QTest::keyClick(f.saisie_nom, Qt::Key_Return);
    QCOMPARE(inst.fiche(0, 0), fiche("Joseph"));
}

// Each row runs once on the boite_saisie field and once on the name box. The expected cursor sits
// after the kept pasted text, for example "x\ty" keeps "xy", so the cursor is at 2 + 2 = 4.
void TstChoixElvCases::texte_colle_data()
{
    QTest::addColumn<bool>("boite"); // the input box, else the name box
    QTest::addColumn<QString>("colle"); // pasted between "Ab" and "cd"
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("curseur");

    for (const bool boite : { true, false }) {
        const char* ou = boite ? "input box" : "name box";
        QTest::addRow("%s: tab", ou) << boite << QStringLiteral("x\ty") << "Abxycd" << 4;
        QTest::addRow("%s: line breaks", ou) << boite << QStringLiteral("x\r\ny\n") << "Abxycd" << 4;
        QTest::addRow("%s: euro and accents kept", ou) << boite << QStringLiteral("€éŒ") << "Ab€éŒcd" << 5;
        QTest::addRow("%s: omega dropped", ou) << boite << QStringLiteral("Ω") << "Abcd" << 2;
        // The emoji is a surrogate pair in QString. Both halves go, so only "z" is kept and the
        // cursor ends at 3.
        QTest::addRow("%s: emoji dropped", ou) << boite << QStringLiteral("z\U0001F600") << "Abzcd" << 3;
        QTest::addRow("%s: undefined code dropped", ou) << boite << QStringLiteral("\u0081z") << "Abzcd" << 3;
    }
}

void TstChoixElvCases::texte_colle()
{
    QFETCH(bool, boite);
    QFETCH(QString, colle);
    QFETCH(QString, texte);
    QFETCH(int, curseur);
    Installation inst;
    inst.groupe(0, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    boite_saisie b(etat, &f);
    b.preparer(QStringLiteral("?"), 20, false);
    // The name box only exists over a cell once an empty cell is clicked. The input box needs no
    // click.
    if (!boite)
        QTest::mouseClick(f.btn_nom[0], Qt::LeftButton);
    QLineEdit* saisie = boite ? b.saisie_texte : f.saisie_nom;

    // The field starts as "Abcd" with the cursor between "Ab" and "cd", so the kept pasted text
    // lands in the middle.
    saisie->setText(QStringLiteral("Abcd"));
    saisie->setCursorPosition(2);
    QApplication::clipboard()->setText(colle);
    saisie->paste();
    QCOMPARE(saisie->text(), texte);
    QCOMPARE(saisie->cursorPosition(), curseur);
}

// Escape while a name is being typed hides the window and throws the typed name away: the file
// stays as it was for an empty group.
void TstChoixElvCases::echap_pendant_saisie()
{
    Installation inst;
    inst.groupe(0, Eleves {});
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QTest::mouseClick(f.btn_nom[6], Qt::LeftButton);
    taper(f.saisie_nom, QStringLiteral("Noé"));
    QTest::keyClick(f.saisie_nom, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(inst.fichier_groupe(0), QByteArray(792, ' '));
}

QTEST_MAIN(TstChoixElvCases)
#include "tst_choix_elv_cases.moc"

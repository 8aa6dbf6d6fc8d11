// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The pupil's road with the keyboard alone: his group, his name, an exercise, played to the end;
// and the names the main window and the chooser give to a screen reader.
#include "banc_choix_elv.h"
#include "results/resultats_en_attente.h"
#include "exercise/exercice.h"
#include "exercise/plateau.h"
#include "accueil/ouvrir.h"
#include "settings/parametres.h"
#include "modal.h"

#include "common/c_fic.h"
#include "platform/clavier.h"
#include "platform/garde_clic.h"
#include "results/ligne_resultat.h"

#include <QAccessible>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QStyleHints>
#include <QtTest>

namespace {

qint64 instant = 0;

void touche(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f);
    QTest::keyClick(f, k, m);
}

QString nom_accessible(QObject* o)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(QAccessible::Name) : QStringLiteral("(none)");
}

// Plays the board to its end with the arrows and Space, Quit last.
void jouer_au_clavier(exercice* w)
{
    for (int pas = 0; pas < 200 && w->isVisible(); ++pas) {
        QWidget* f = QApplication::focusWidget();
        if (f == w->BTN_Suite || f == w->btn_quitter) {
            touche(Qt::Key_Space);
            continue;
        }
        // The card under the keys, then its partner, reached by Right alone.
        int ici = -1;
        for (int i = 0; i < nombre_cartes; ++i)
            if (w->texte_gauche[size_t(i)] == f)
                ici = i;
        QVERIFY(ici >= 0);
        const QString partenaire = w->regles().cartes()[size_t(ici)].etiquette;
        touche(Qt::Key_Space);
        for (int n = 0; n < nombre_cartes; ++n) {
            auto* c = static_cast<QLabel*>(QApplication::focusWidget());
            if (c->text() == partenaire && c != w->texte_gauche[size_t(ici)])
                break;
            touche(Qt::Key_Right);
            if (QApplication::focusWidget() == c)
                touche(Qt::Key_Up), touche(Qt::Key_Left);
        }
        touche(Qt::Key_Space);
    }
}

// The chooser's installation: the shipped captions and three exercises, A.ZUM to C.ZUM, of
// these titles.
void preparer_choix(EtatCommun& etat, const Installation& inst, const QStringList& titres)
{
    etat.chemin_programme = inst.programme();
    etat.captions.charger_captions(inst.programme() + "ressourc/ZUMI.TXT");
    etat.captions.charger_captions(inst.programme() + "ressourc/VOQ.TXT");
    for (qsizetype i = 0; i < titres.size(); ++i)
        QVERIFY(ecrire_lignes(etat.chemin_exercices() + QChar(char16_t(u'A' + i)) + ".ZUM", { titres[i], "a|1", "-----" }));
    etat.texte_retour.clear();
}

void montrer_choix(ouvrir& o)
{
    o.lister_exercices();
    o.show();
    QApplication::setActiveWindow(&o);
    QVERIFY(QTest::qWaitForWindowActive(&o));
}

} // namespace

class TstClavierRoute : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void route_entiere();
    void grille_au_clavier();
    void liste_au_clavier();
    void noms_accessibles();
    void ordre_de_lecture();
    void recherche_avec_espace();
    void touche_menu_et_choix_annonce();

private:
    EtatCommun etat;
};

void TstClavierRoute::initTestCase()
{
    initialiser_banc();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    GardeDoubleClic::fixer_horloge([]() { return instant; });
}

void TstClavierRoute::route_entiere()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Eleves cm1;
    cm1[5] = { QStringLiteral("Lou"), QString() };
    inst.groupe(1, cm1);
    for (const auto& [nom, lignes] : { std::pair { "A.ZUM", QStringList { "Avant", "x|1", "-----" } },
             std::pair { "B.ZUM", QStringList { "Bateaux", "voile|sail", "rame|oar", "-----", "port|harbour", "-----" } } })
        QVERIFY(ecrire_lignes(inst.programme() + "ZUM/" + nom, lignes));
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));

    // The window's first control takes the keys: the group list, never Quit.
    QCOMPARE(QApplication::focusWidget(), f.Liste_classes);
    QCOMPARE(f.cadre_focus->cible(), f.Liste_classes);
    touche(Qt::Key_Down);
    QCOMPARE(f.Liste_classes->currentIndex(), 1);
    // Tab goes along the class row to the settings, then to the names.
    for (int n = 0; n < 3 && QApplication::focusWidget() != f.Etiqu_classe; ++n)
        touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.Etiqu_classe);
    touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.btn_nom[0]);
    QCOMPARE(f.cadre_focus->cible(), f.btn_nom[0]);
    for (int i = 0; i < 5; ++i)
        touche(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), f.btn_nom[5]);
    touche(Qt::Key_Space);
    QCOMPARE(f.eleve_choisi, 5);

    bool choix_vu = false;
    quand_fenetre<ouvrir>([&choix_vu](ouvrir* o) {
        choix_vu = true;
        QVERIFY(QTest::qWaitForWindowActive(o));
        QTRY_COMPARE(QApplication::focusWidget(), o->Liste_disponibles);
        touche(Qt::Key_Down);
        touche(Qt::Key_Down);
        touche(Qt::Key_Return);
    });
    bool joue = false;
    int secondes = 0;
    quand_fenetre<exercice>([&joue, &secondes](exercice* w) {
        joue = true;
        QVERIFY(QTest::qWaitForWindowActive(w));
        jouer_au_clavier(w);
        secondes = w->regles().secondes();
    });
    touche(Qt::Key_Return);
    QVERIFY(choix_vu);
    QVERIFY(joue);
    // The result is written behind the closed window, as soon as the class folder takes it.
    attente::envoi().attendre_passe(10000);
    QCOMPARE(lire_lignes(inst.bilan() + "ZUM_0105.DAT").value_or(QStringList()),
        QStringList { ligne_resultat(QDate::currentDate().toString("yy-MM-dd"), "Bateaux", 3, 3, 0, 0, secondes) });
    // Back on the main window, the keys are on his name again.
    QCOMPARE(f.focusWidget(), f.btn_nom[5]);
    QCOMPARE(f.eleve_choisi, -1);
}

void TstClavierRoute::grille_au_clavier()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.Etiqu_classe->setFocus();
    touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.btn_nom[0]);
    // The grid's arrows are those of the name box.
    touche(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), f.btn_nom[0]);
    touche(Qt::Key_Down);
    touche(Qt::Key_Right);
    QCOMPARE(f.focusWidget(), f.btn_nom[5]);
    QCOMPARE(f.eleve_choisi, -1);
    // Tab leaves the grid at once, Shift+Tab comes back to the same cell.
    touche(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != f.btn_nom[6]);
    QVERIFY(!qobject_cast<EtiquetteBouton*>(QApplication::focusWidget())
        || std::find(std::begin(f.btn_nom), std::end(f.btn_nom), QApplication::focusWidget()) == std::end(f.btn_nom));
    touche(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.btn_nom[5]);
    // Enter on an empty cell opens the name box, as a click does; Enter commits it and the
    // keys come back to the cell.
    touche(Qt::Key_Return);
    QVERIFY(f.saisie_ouverte());
    QCOMPARE(QApplication::focusWidget(), f.saisie_nom);
    QCOMPARE(nom_accessible(f.saisie_nom), etat.texte_caption(756));
    taper(f.saisie_nom, QStringLiteral("Paul"));
    touche(Qt::Key_Return);
    QVERIFY(!f.saisie_ouverte());
    QCOMPARE(QApplication::focusWidget(), f.btn_nom[5]);
    QCOMPARE(f.btn_nom[5]->text(), QStringLiteral("Paul"));
    // Escape held down from a window just closed does not quit.
    QKeyEvent repetee(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(QApplication::focusWidget(), &repetee);
    QVERIFY(f.isVisible());
}

void TstClavierRoute::liste_au_clavier()
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    Installation inst;
    preparer_choix(etat, inst, { "Abeilles", "Baleines", "Chats" });
    instant = 30000;
    ouvrir o(etat);
    montrer_choix(o);
    QCOMPARE(QApplication::focusWidget(), o.Liste_disponibles);
    QVERIFY(dynamic_cast<DelegueLigneCourante*>(o.Liste_disponibles->itemDelegate()));
    // The Enter that opened the chooser, pressed again at once, chooses nothing.
    touche(Qt::Key_Down);
    touche(Qt::Key_Return);
    QVERIFY(o.isVisible());
    instant += 400;
    touche(Qt::Key_Down);
    QCOMPARE(o.Liste_disponibles->currentRow(), 1);
    // A typed letter moves the frame too, and chooses nothing.
    QTest::keyClicks(o.Liste_disponibles, "c");
    QCOMPARE(o.Liste_disponibles->currentRow(), 2);
    QVERIFY(o.isVisible());
    touche(Qt::Key_Up);
    touche(Qt::Key_Space);
    QVERIFY(!o.isVisible());
    QCOMPARE(etat.texte_retour, QStringLiteral("B.ZUM"));
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
}

void TstClavierRoute::noms_accessibles()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    for (const auto& [cellule, nom] : { std::pair { 0, "Anne" }, std::pair { 23, "Zacharie" } }) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.btn_nom[cellule]);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(nom));
    }
    QCOMPARE(nom_accessible(f.btn_nom[7]), etat.texte_caption(680));
    QCOMPARE(nom_accessible(f.btn_quitter), etat.texte_caption(148));
    QCOMPARE(nom_accessible(f.btn_classePrecedente), etat.texte_caption(147));
    QCOMPARE(nom_accessible(f.btn_ClasseSuivante), etat.texte_caption(146));
    QCOMPARE(nom_accessible(f.Etiqu_classe), etat.texte_caption(150));
    // The window is a frame, as the desktop's windows are.
    QCOMPARE(QAccessible::queryAccessibleInterface(&f)->role(), QAccessible::Window);
    // A drop-down list is read by its entry here; what it is for comes as its description.
    QAccessibleInterface* classes = QAccessible::queryAccessibleInterface(f.Liste_classes);
    QCOMPARE(classes->role(), QAccessible::ComboBox);
    QCOMPARE(classes->text(QAccessible::Name), f.Liste_classes->currentText());
    QCOMPARE(classes->text(QAccessible::Description), etat.texte_caption(681));
    QVERIFY(QAccessible::queryAccessibleInterface(f.btn_nom[0])->state().focusable);

    ouvrir o(etat);
    QCOMPARE(nom_accessible(o.Liste_disponibles), etat.texte_caption(300));
    QCOMPARE(QAccessible::queryAccessibleInterface(o.Liste_disponibles)->role(), QAccessible::List);
    QCOMPARE(nom_accessible(o.btn_annuler), etat.texte_caption(302));
}

// Tab follows the eye: the class row from left to right, the names, then About and Quit.
void TstClavierRoute::ordre_de_lecture()
{
    Installation inst;
    inst.groupe(0, classe_type());
    inst.groupe(1, classe_type());
    inst.groupe(2, classe_type());
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // A class in the middle: both arrows lead somewhere.
    touche(Qt::Key_Down);
    QVERIFY(f.btn_classePrecedente->isEnabled() && f.btn_ClasseSuivante->isEnabled());
    f.btn_classePrecedente->setFocus();
    QList<QWidget*> attendus { f.btn_classePrecedente, f.Liste_classes, f.btn_ClasseSuivante, f.Etiqu_classe,
        f.btn_nom[0] };
    if (f.dessin_logo->isVisible())
        attendus << f.dessin_logo;
    attendus << f.btn_quitter;
    QList<QWidget*> vus;
    for (int n = 0; n < attendus.size(); ++n) {
        vus << QApplication::focusWidget();
        touche(Qt::Key_Tab);
    }
    QCOMPARE(vus, attendus);
    QCOMPARE(QApplication::focusWidget(), f.btn_classePrecedente);
    // Shift+Tab goes back the same way.
    touche(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.btn_quitter);
}

void TstClavierRoute::recherche_avec_espace()
{
    Installation inst;
    preparer_choix(etat, inst, { "Les abeilles", "Les chats", "Lesc" });
    instant = 60000;
    ouvrir o(etat);
    montrer_choix(o);
    instant += 1000;
    // A line is read as its title alone, without the filling and the file name.
    QAccessibleInterface* liste = QAccessible::queryAccessibleInterface(o.Liste_disponibles);
    QCOMPARE(liste->child(1)->text(QAccessible::Name), QStringLiteral("Les chats"));
    // "les c": the Space is a letter of the title, and chooses nothing.
    QTest::keyClicks(o.Liste_disponibles, "les c");
    QVERIFY(o.isVisible());
    QCOMPARE(o.Liste_disponibles->currentItem()->data(Qt::AccessibleTextRole).toString(), QStringLiteral("Les chats"));
    // Space after the typing pause takes the line.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClick(o.Liste_disponibles, Qt::Key_Space);
    QVERIFY(!o.isVisible());
    QCOMPARE(etat.texte_retour, QStringLiteral("B.ZUM"));
}

void TstClavierRoute::touche_menu_et_choix_annonce()
{
    Installation inst;
    inst.groupe(0, classe_type());
    Choix_elv f(etat);
    QVERIFY(f.demarrer(inst.programme()));
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.btn_nom[0]->setFocus();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.btn_nom[0]);
    QVERIFY(a->state().checkable);
    QVERIFY(!a->state().checked);
    touche(Qt::Key_Space);
    QCOMPARE(f.eleve_choisi, 0);
    // Chosen: checked for a screen reader, so it knows a second press starts the exercise.
    QVERIFY(a->state().checked);
    // The Menu key opens his results as the right click does (here: none yet, so it says so).
    QString dit;
    quand_fenetre<QMessageBox>([&dit](QMessageBox* m) {
        dit = m->text();
        m->accept();
    });
    touche(Qt::Key_Menu);
    QCOMPARE(dit, etat.texte_caption(310));
    QTRY_COMPARE(QApplication::focusWidget(), f.btn_nom[0]);
    QVERIFY(!QAccessible::queryAccessibleInterface(f.btn_nom[0])->state().checked);
    // Shift+F10 does the same on a chosen name; on a name not chosen, nothing.
    {
        AucuneFenetre aucune;
        touche(Qt::Key_F10, Qt::ShiftModifier);
        QTest::qWait(50);
        QCOMPARE(aucune.ouverte, QString());
    }
    dit.clear();
    touche(Qt::Key_Space);
    quand_fenetre<QMessageBox>([&dit](QMessageBox* m) {
        dit = m->text();
        m->accept();
    });
    touche(Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(dit, etat.texte_caption(310));

    // The settings button: a question, then the window it guards; closed, the keys come back
    // to the button, though the question had closed before the window opened.
    QTRY_VERIFY(QApplication::focusWidget());
    f.Etiqu_classe->setFocus();
    quand_fenetre<QMessageBox>([](QMessageBox* m) { m->button(QMessageBox::Yes)->click(); });
    bool reglages = false;
    quand_fenetre<parametres>([&reglages](parametres* p) {
        reglages = true;
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == p);
        touche(Qt::Key_Escape);
    });
    touche(Qt::Key_Space);
    QVERIFY(reglages);
    QTRY_COMPARE(QApplication::focusWidget(), f.Etiqu_classe);
}

QTEST_MAIN(TstClavierRoute)
#include "tst_clavier_route.moc"

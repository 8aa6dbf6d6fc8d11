// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The exercise window played with the keyboard alone, and what a screen reader hears of it.
#include "exercise/exercice.h"
#include "exercise/plateau.h"

#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/garde_clic.h"
#include "results/ligne_resultat.h"

#include <QAccessible>
#include <QPushButton>
#include <QStyleHints>
#include <QtTest>

#include "banc_exercice.h"
#include "ecoute_accessible.h"

namespace {

qint64 instant = 0;

void montrer(exercice& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A key as the keyboard gives it: to the control that has the focus.
void touche(Qt::Key k)
{
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f);
    QTest::keyClick(f, k);
}

// A key held down: the repeated presses, then the release.
void touche_tenue(Qt::Key k)
{
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repetee(QEvent::KeyPress, k, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(f, &repetee);
    }
    QKeyEvent lachee(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(f, &lachee);
}

int index_de(const exercice& w, const QWidget* c)
{
    for (int i = 0; i < nombre_cartes; ++i)
        if (w.texte_gauche[size_t(i)] == c)
            return i;
    return -1;
}

int carte(const exercice& w, const QString& texte)
{
    for (int i = 0; i < nombre_cartes; ++i)
        if (!w.texte_gauche[size_t(i)]->isHidden() && w.texte_gauche[size_t(i)]->text() == texte)
            return i;
    return -1;
}

plateau::Presentes presentes(const exercice& w)
{
    plateau::Presentes p {};
    for (int i = 0; i < nombre_cartes; ++i)
        p[size_t(i)] = !w.texte_gauche[size_t(i)]->isHidden();
    return p;
}

// Walks to the card with the arrows alone: up or down to its row, then along the row.
void aller_a(const exercice& w, const QString& texte)
{
    const int cible = carte(w, texte);
    QVERIFY2(cible >= 0, qPrintable(texte));
    const int p_cible = plateau::place_de(cible);
    for (int pas = 0; pas < 2 * plateau::places; ++pas) {
        const int ici = index_de(w, QApplication::focusWidget());
        QVERIFY2(ici >= 0, "the keys are not on a card");
        if (ici == cible)
            return;
        const int p = plateau::place_de(ici);
        if (p / plateau::colonnes != p_cible / plateau::colonnes)
            touche(p_cible > p ? Qt::Key_Down : Qt::Key_Up);
        else
            touche(p_cible > p ? Qt::Key_Right : Qt::Key_Left);
    }
    QFAIL(qPrintable(QStringLiteral("card not reached: ") + texte));
}

void trouver(const exercice& w, const QString& paire, Qt::Key k = Qt::Key_Space)
{
    const QStringList cotes = paire.split(QLatin1Char('|'));
    aller_a(w, cotes[0]);
    touche(k);
    aller_a(w, cotes[1]);
    touche(k);
}

QAccessibleInterface* accessible(QObject* o)
{
    return QAccessible::queryAccessibleInterface(o);
}

} // namespace

class tst_clavier_exercice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void jeu_complet();
    void cadre_suit_les_touches();
    void tabulation();
    void double_appui_sur_une_carte();
    void fin_de_page_gardee_data();
    void fin_de_page_gardee();
    void noms_accessibles();
    void evenements_accessibles();
};

void tst_clavier_exercice::initTestCase()
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    GardeDoubleClic::fixer_horloge([]() { return instant; });
}

void tst_clavier_exercice::cleanup()
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
}

// Every page played with the arrows, Space and Enter: the results line is the mouse's.
void tst_clavier_exercice::jeu_complet()
{
    Installation inst;
    const QStringList page1 { "chat|cat", "chien|dog", "oiseau|bird" }, page2 { "un|one", "deux|two" };
    inst.exercice_de(QStringList { "Au clavier" } + page1 + QStringList { "-----" } + page2
        + QStringList { "-----", "@Aune aide" });
    exercice w(inst.etat, sources());
    montrer(w);
    const auto premiere_carte = [&w]() {
        QCOMPARE(index_de(w, QApplication::focusWidget()), plateau::premiere(presentes(w)));
    };
    premiere_carte();
    for (const QString& p : page1)
        trouver(w, p);
    QCOMPARE(w.Etiqu_bil[4]->text(), QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), w.BTN_Suite);
    touche(Qt::Key_Space);
    QVERIFY(w.btn_quitter->isVisible());
    premiere_carte();
    for (const QString& p : page2)
        trouver(w, p, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.btn_quitter);
    QCOMPARE(w.btn_quitter->text(), inst.etat.texte_caption(12));
    const int secondes = w.regles().secondes();
    touche(Qt::Key_Return);
    QVERIFY(!w.isVisible());
    attendre_envoi();
    QCOMPARE(*lire_lignes(inst.resultats()),
        QStringList { ligne_resultat("24-03-05", "Au clavier", 5, 5, 0, 0, secondes) });
}

// The frame is on the card of the keys; it goes to the nearest card when that card is found,
// and a mouse click leaves it where it is.
void tst_clavier_exercice::cadre_suit_les_touches()
{
    Installation inst;
    inst.exercice_de({ "Cadre", "chat|cat", "chien|dog", "oiseau|bird", "-----" });
    exercice w(inst.etat, sources());
    montrer(w);
    const auto cadre_sur = [&w](QWidget* c) {
        QCOMPARE(w.cadre_focus->cible(), c);
        QVERIFY(w.cadre_focus->geometry().contains(c->geometry()));
        QVERIFY(w.cadre_focus->geometry().contains(c->geometry().adjusted(-1, -1, 1, 1)));
    };
    QWidget* depart = QApplication::focusWidget();
    cadre_sur(depart);

    // The mouse plays a pair elsewhere: the keys stay where they were.
    const QString texte = static_cast<QLabel*>(depart)->text();
    const QString autre = texte == "chat" || texte == "cat" ? "chien|dog" : "chat|cat";
    for (const QString& cote : autre.split('|'))
        QTest::mouseClick(w.texte_gauche[size_t(carte(w, cote))], Qt::LeftButton);
    QCOMPARE(w.Etiqu_bil[4]->text(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), depart);
    cadre_sur(depart);

    // The keys' card found: they go to the nearest card left.
    const int ici = index_de(w, depart);
    touche(Qt::Key_Space);
    const QString partenaire = w.regles().cartes()[size_t(ici)].etiquette;
    plateau::Presentes restent = presentes(w);
    restent[size_t(ici)] = restent[size_t(carte(w, partenaire))] = false;
    const int attendue = plateau::la_plus_proche(restent, ici);
    QTest::mouseClick(w.texte_gauche[size_t(carte(w, partenaire))], Qt::LeftButton);
    QCOMPARE(index_de(w, QApplication::focusWidget()), attendue);
    cadre_sur(w.texte_gauche[size_t(attendue)]);
}

void tst_clavier_exercice::tabulation()
{
    Installation inst;
    inst.exercice_de({ "Tab", "chat|cat", "chien|dog", "-----", "@Aune aide" });
    exercice w(inst.etat, sources());
    montrer(w);
    QWidget* carte_depart = QApplication::focusWidget();
    QVERIFY(index_de(w, carte_depart) >= 0);
    touche(Qt::Key_Right);
    QWidget* carte_ici = QApplication::focusWidget();
    QVERIFY(carte_ici != carte_depart);
    touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.btn_aide);
    QCOMPARE(w.cadre_focus->cible(), w.btn_aide);
    touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.btn_quitter);
    touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), carte_ici);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.btn_quitter);
    // An arrow from a button goes back to the board.
    touche(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), carte_ici);
}

// A key pressed twice as fast as a double-click chooses the card once, as the mouse does.
void tst_clavier_exercice::double_appui_sur_une_carte()
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    Installation inst;
    inst.exercice_de({ "Double", "chat|cat", "chien|dog", "-----" });
    exercice w(inst.etat, sources());
    montrer(w);
    const int ici = index_de(w, QApplication::focusWidget());
    instant = 20000;
    touche(Qt::Key_Space);
    instant += 90;
    touche(Qt::Key_Space);
    QCOMPARE(w.regles().carte_choisie(), ici);
    // Held down, it is one press too.
    instant += 1000;
    touche_tenue(Qt::Key_Space);
    QCOMPARE(w.regles().carte_choisie(), ici);
    instant += 1000;
    touche(Qt::Key_Return);
    QCOMPARE(w.regles().carte_choisie(), -1);
    QCOMPARE(w.Etiqu_bil[6]->text(), QStringLiteral("0"));
}

void tst_clavier_exercice::fin_de_page_gardee_data()
{
    QTest::addColumn<int>("delai");
    QTest::addColumn<bool>("tenue");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("quitte");
    QTest::addRow("Space again at once") << 0 << false << int(Qt::Key_Space) << false;
    QTest::addRow("Enter as a double-click") << 90 << false << int(Qt::Key_Return) << false;
    QTest::addRow("just before the interval's end") << 399 << false << int(Qt::Key_Space) << false;
    QTest::addRow("Enter held down, later") << 1000 << true << int(Qt::Key_Return) << false;
    QTest::addRow("Space held down, later") << 1000 << true << int(Qt::Key_Space) << false;
    QTest::addRow("pressed again after the interval") << 400 << false << int(Qt::Key_Space) << true;
}

// The key that found the last pair, pressed again or held, does not end the exercise.
void tst_clavier_exercice::fin_de_page_gardee()
{
    QFETCH(int, delai);
    QFETCH(bool, tenue);
    QFETCH(int, code);
    QFETCH(bool, quitte);
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    Installation inst;
    inst.exercice_de({ "Garde", "a|1", "-----" });
    exercice w(inst.etat, sources());
    montrer(w);
    instant = 50000;
    trouver(w, "a|1");
    QCOMPARE(QApplication::focusWidget(), w.btn_quitter);
    instant += delai;
    if (tenue)
        touche_tenue(Qt::Key(code));
    else
        touche(Qt::Key(code));
    QCOMPARE(!w.isVisible(), quitte);
    attendre_envoi();
    QCOMPARE(QFile::exists(inst.resultats()), quitte);
    if (!quitte) {
        instant += 400;
        touche(Qt::Key_Space);
        QVERIFY(!w.isVisible());
    }
}

void tst_clavier_exercice::noms_accessibles()
{
    Installation inst;
    inst.exercice_de({ "Noms", "chat|cat", "chien|dog", "-----", "@Aune aide" });
    exercice w(inst.etat, sources());
    montrer(w);
    const int chat = carte(w, "chat");
    QAccessibleInterface* a = accessible(w.texte_gauche[size_t(chat)]);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::Button);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("chat"));
    QVERIFY(a->actionInterface());
    QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The reader's press is a click: chat chosen, then dog is an error.
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(w.regles().carte_choisie(), chat);
    accessible(w.texte_gauche[size_t(carte(w, "dog"))])
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(accessible(w.Etiqu_bil[6])->text(QAccessible::Name),
        inst.etat.texte_caption(856) + QStringLiteral(" : 1"));
    QCOMPARE(accessible(w.Etiqu_bil[1])->text(QAccessible::Name),
        inst.etat.texte_caption(851) + QStringLiteral(" : Léa"));
    QCOMPARE(accessible(w.Etiqu_bil[3])->text(QAccessible::Name),
        inst.etat.texte_caption(853) + QStringLiteral(" : 2"));
    QAccessibleInterface* aide = accessible(w.btn_aide);
    QCOMPARE(aide->role(), QAccessible::Button);
    QCOMPARE(aide->text(QAccessible::Name), inst.etat.texte_caption(17));
    QVERIFY(aide->state().focusable);
    // The clock: read as its heading and its value, under a name that does not change.
    QAccessibleInterface* horloge = accessible(w.Etiqu_bil[7]);
    QCOMPARE(horloge->text(QAccessible::Name), inst.etat.texte_caption(857));
    const int avant = horloge->text(QAccessible::Value).toInt();
    w.tic();
    w.tic();
    QCOMPARE(horloge->text(QAccessible::Name), inst.etat.texte_caption(857));
    QCOMPARE(horloge->text(QAccessible::Value), QString::number(avant + 2));
    QCOMPARE(horloge->text(QAccessible::Description), w.Etiqu_bil[7]->text());
}

void tst_clavier_exercice::evenements_accessibles()
{
    EVENEMENTS_OU_PASSER();
    Installation inst;
    inst.exercice_de({ "Noms", "chat|cat", "chien|dog", "-----" });
    exercice w(inst.etat, sources());
    montrer(w);
    EcouteAccessible ecoute;
    for (int i = 0; i < 3; ++i)
        w.tic();
    // A move that changes a score is still told.
    const int chat = carte(w, "chat");
    accessible(w.texte_gauche[size_t(chat)])
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    accessible(w.texte_gauche[size_t(carte(w, "dog"))])
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // Of all that was told since the clock ticked, the score's change is, the clock nothing.
    bool score_dit = false;
    for (const EcouteAccessible::Evenement& e : ecoute.evenements) {
        score_dit = score_dit || e.type == QAccessible::NameChanged;
        QVERIFY2(e.objet != w.Etiqu_bil[7], qPrintable(QStringLiteral("event %1").arg(int(e.type), 0, 16)));
    }
    QVERIFY(score_dit);
    // Escape leaves: the window is told gone, and no control of it takes the keys on the way out.
    ecoute.evenements.clear();
    touche(Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    bool fermee = false;
    for (const EcouteAccessible::Evenement& e : ecoute.evenements) {
        fermee = fermee || (e.type == QAccessible::ObjectHide && e.objet == &w);
        if (e.type == QAccessible::Focus)
            QVERIFY2(!e.objet || !w.isAncestorOf(qobject_cast<QWidget*>(e.objet.data())), qPrintable(e.nom));
    }
    QVERIFY(fermee);
}

QTEST_MAIN(tst_clavier_exercice)
#include "tst_clavier_exercice.moc"

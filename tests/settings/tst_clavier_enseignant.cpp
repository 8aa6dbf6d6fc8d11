// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The teacher's windows with the keyboard alone (settings, results, class overview, editor),
// and what a screen reader is told of them.
#include "banc_parametres.h"
#include "common/global.h"
#include "common/mot_passe.h"
#include "ecoute_accessible.h"
#include "editor/editeur.h"
#include "editor/ouvre.h"
#include "groups/groupe.h"
#include "groups/liste_exercices.h"
#include "modal.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/messages.h"
#include "results/apercu_classe.h"
#include "results/bilan.h"
#include "results/bilanjr.h"
#include "results/journal.h"
#include "results/ligne_resultat.h"
#include "settings/parametres.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <set>

namespace {

using namespace banc_parametres;

void touche(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* f = QApplication::focusWidget();
    QVERIFY2(f, "nothing has the keys");
    QTest::keyClick(f, k, m);
}

// The controls Tab reaches from the focus, in order, until it comes back.
QList<QWidget*> tour_tab(QWidget* fenetre)
{
    QList<QWidget*> vus;
    QWidget* depart = QApplication::focusWidget();
    for (int n = 0; n < 60; ++n) {
        QWidget* ici = QApplication::focusWidget();
        if (!ici || ici->window() != fenetre)
            break;
        if (!vus.isEmpty() && ici == depart)
            break;
        vus << ici;
        QTest::keyClick(ici, Qt::Key_Tab);
    }
    return vus;
}

bool tous_atteints(const QList<QWidget*>& vus, const QList<QWidget*>& attendus)
{
    for (QWidget* w : attendus)
        if (!vus.contains(w)) {
            qWarning() << "not reached:" << w << w->accessibleName();
            return false;
        }
    return true;
}

QAccessibleInterface* a(QObject* o)
{
    return QAccessible::queryAccessibleInterface(o);
}

// Every control Tab reaches is read by a name of words, not by a symbol.
void verifier_noms(const QList<QWidget*>& controles)
{
    for (QWidget* w : controles) {
        QAccessibleInterface* i = a(w);
        QVERIFY(i);
        const QString nom = i->text(QAccessible::Name);
        QVERIFY2(nom.size() > 2,
            qPrintable(QStringLiteral("%1 is read \"%2\"")
                           .arg(QString::fromLatin1(w->metaObject()->className()), nom)));
        QVERIFY(i->state().focusable);
    }
}

// The keys' frame on a control goes round its text without crossing it: the band lies wholly
// outside the text's rectangle (`texte`, in the control's parent).
void cadre_autour(QWidget* controle, const QRect& texte)
{
    controle->setFocus();
    auto* cadre = controle->window()->findChild<CadreFocus*>();
    QVERIFY(cadre);
    QCOMPARE(cadre->cible(), controle);
    QCOMPARE(cadre->parentWidget(), controle->parentWidget());
    const int e = cadre->bande();
    QVERIFY(e >= 3);
    const QRect dedans = cadre->geometry().adjusted(e, e, -e, -e);
    QVERIFY2(dedans.contains(texte),
        qPrintable(QStringLiteral("frame inside %1,%2 %3x%4, text %5,%6 %7x%8")
                       .arg(dedans.x())
                       .arg(dedans.y())
                       .arg(dedans.width())
                       .arg(dedans.height())
                       .arg(texte.x())
                       .arg(texte.y())
                       .arg(texte.width())
                       .arg(texte.height())));
    QVERIFY(dedans.contains(controle->geometry()));
}

} // namespace

class TstClavierEnseignant : public QObject, public BancParametres {
    Q_OBJECT
private slots:
    void init();
    void reglages_au_clavier();
    void reglages_liste_et_entree();
    void resultats_au_clavier();
    void vue_de_la_classe_au_clavier();
    void editeur_au_clavier();
    void noms_et_etats();
    void cadre_des_boutons_radio();
    void un_focus_par_touche();
    void annonces_vraies();
    void alt_et_lettre();
    void lettres_acces_data();
    void lettres_acces();

private:
    // Two results lines of pupil 2 of group 3.
    void ecrire_resultats();
};

void TstClavierEnseignant::init()
{
    preparer("Les chats\r\nchat|chatte\r\n-----\r\n");
    installer_accessibilite();
}

void TstClavierEnseignant::ecrire_resultats()
{
    inst->etat.fichier_resultats = nom_fichier_resultats(inst->etat.texte_caption(802), 3, 2);
    inst->etat.nom_eleve = QStringLiteral("Léa");
    const QString chemin = inst->etat.chemin_resultats();
    QString erreur;
    QVERIFY(ajouter_resultat(chemin, ligne_resultat("25-01-02", "Les chats", 5, 5, 0, 0, 40), &erreur));
    QVERIFY(ajouter_resultat(chemin, ligne_resultat("25-01-03", "Les chiens", 4, 3, 1, 2, 90), &erreur));
}

void TstClavierEnseignant::reglages_au_clavier()
{
    auto f = ouvrir();
    QVERIFY(f);
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QCOMPARE(QApplication::focusWidget(), f->Saisie_NomGroupe);
    // The teacher's password on: its box and the pupils' box appear in the walk.
    f->Coche_motPasse->setFocus();
    touche(Qt::Key_Space);
    QVERIFY(f->Coche_motPasse->isChecked());
    f->Saisie_NomGroupe->setFocus();
    const QList<QWidget*> vus = tour_tab(f.get());
    const QList<QWidget*> tous { f->Btn_imprimer, f->Btn_ImprimerSelection, f->btn_effacer, f->btn_nouveau,
        f->btn_apercu, f->Btn_Ok, f->Liste_source, f->Saisie_NomGroupe, f->btn_ajouter, f->btn_retirer,
        f->Liste_retenus, f->Coche_impression, f->saisie_motPasse, f->saisie_confirmation, f->Coche_motPasse,
        f->Coche_son, f->Coche_MotPasseEleve, f->btn_sauvegardes };
    QVERIFY(tous_atteints(vus, tous));
    QCOMPARE(vus.size(), tous.size());
    // Every control once, the frame on each.
    QCOMPARE(std::set<QWidget*>(vus.begin(), vus.end()).size(), size_t(vus.size()));
    auto* cadre = f->findChild<CadreFocus*>();
    QVERIFY(cadre);

    // A check box's frame goes round the box and the words of its label.
    {
        QLabel* texte = f->Etiqu_Coche_Son;
        const QRect mots(
            texte->pos(), QSize(texte->fontMetrics().horizontalAdvance(texte->text()), texte->height()));
        cadre_autour(f->Coche_son, mots);
    }

    // A line of the upper list chosen with the keys, moved down with the arrow button.
    f->Liste_source->setFocus();
    touche(Qt::Key_Down);
    QVERIFY(selection_presente(f->Liste_source));
    QCOMPARE(cadre->cible(), f->Liste_source);
    const int source = f->Liste_source->count();
    f->btn_ajouter->setFocus();
    QCOMPARE(cadre->cible(), f->btn_ajouter);
    touche(Qt::Key_Space);
    QCOMPARE(f->Liste_source->count(), source - 1);
    QCOMPARE(f->Liste_retenus->count(), 1);

    // The class overview from its button with Return; closed with Escape, the keys come back.
    bool vue = false;
    quand_fenetre<apercu_classe>([&vue](apercu_classe* v) {
        vue = true;
        QTRY_COMPARE(QApplication::focusWidget(), v->tableau);
        touche(Qt::Key_Escape);
    });
    f->btn_apercu->setFocus();
    touche(Qt::Key_Return);
    QVERIFY(vue);
    QTRY_COMPARE(QApplication::focusWidget(), f->btn_apercu);

    // Name typed, sound off, password typed; Return in a box saves and closes.
    f->Saisie_NomGroupe->setFocus();
    f->Saisie_NomGroupe->selectAll();
    QTest::keyClicks(f->Saisie_NomGroupe, "CE1 bleu");
    f->Coche_son->setFocus();
    touche(Qt::Key_Space);
    QVERIFY(!f->Coche_son->isChecked());
    f->saisie_motPasse->setFocus();
    QTest::keyClicks(f->saisie_motPasse, "Hibou");
    touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->saisie_confirmation);
    QTest::keyClicks(f->saisie_confirmation, "Hibou");
    touche(Qt::Key_Return);
    QVERIFY(!f->isVisible());
    QCOMPARE(f->result(), int(QDialog::Accepted));
    const std::optional<ParametresClasse> p = lire_parametres(inst->etat.chemin_groupes, 3);
    QVERIFY(p);
    QCOMPARE(p->nom, QStringLiteral("CE1 bleu"));
    QVERIFY(mot_passe_correspond(p->mot_passe, QStringLiteral("Hibou")));
    // The line chosen with the keys, the upper list's first, and it alone.
    const QByteArray liste = lire(lst);
    QVERIFY2(liste.contains("CHAT.ZUM") && !liste.contains("CHIEN.ZUM") && !liste.contains("OURS.ZUM"),
        liste.constData());
}

void TstClavierEnseignant::reglages_liste_et_entree()
{
    auto f = ouvrir();
    QVERIFY(f);
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    // Return on a line of the upper list opens it in the editor, as a double-click does.
    QString demande;
    quand_fenetre<Editeur>([&demande, this](Editeur* e) {
        demande = inst->etat.texte_retour;
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == e);
        touche(Qt::Key_Escape);
    });
    f->Liste_source->setFocus();
    touche(Qt::Key_Down);
    const QString choisi = nom_fichier_entree(f->Liste_source->currentItem()->text());
    touche(Qt::Key_Return);
    QVERIFY(!choisi.isEmpty());
    QVERIFY2(demande.endsWith(choisi), qPrintable(demande));
    QVERIFY(f->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), f->Liste_source);
    // Escape leaves without saving: nothing is written.
    f->Saisie_NomGroupe->setFocus();
    QTest::keyClicks(f->Saisie_NomGroupe, "X");
    touche(Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    QCOMPARE(f->result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(par));
}

void TstClavierEnseignant::resultats_au_clavier()
{
    ecrire_resultats();
    bilan b(inst->etat);
    b.show();
    QApplication::setActiveWindow(&b);
    QVERIFY(QTest::qWaitForWindowActive(&b));
    QCOMPARE(QApplication::focusWidget(), b.liste_bilan);
    const QList<QWidget*> vus = tour_tab(&b);
    QList<QWidget*> tous { b.liste_bilan, b.Btn_imprimer, b.btn_effacer, b.btn_quitter };
    for (EtiquetteBouton* t : b.btn_trier)
        tous << t;
    QVERIFY(tous_atteints(vus, tous));
    QCOMPARE(vus.size(), tous.size());

    // The list is framed whole; its lines start inside the frame, not under its band.
    {
        auto* cadre = b.findChild<CadreFocus*>();
        QVERIFY(cadre);
        QCOMPARE(cadre->cible(), static_cast<QWidget*>(b.liste_bilan));
        const int e = cadre->bande();
        const QRect dedans = cadre->geometry().adjusted(e, e, -e, -e);
        QWidget* vue = b.liste_bilan->viewport();
        const QRect ligne = b.liste_bilan->visualItemRect(b.liste_bilan->item(0));
        const QPoint haut = vue->mapTo(b.liste_bilan->parentWidget(), ligne.topLeft());
        QVERIFY2(dedans.top() <= haut.y() && dedans.left() <= haut.x(),
            qPrintable(QStringLiteral("frame inside from %1,%2; line from %3,%4")
                           .arg(dedans.left())
                           .arg(dedans.top())
                           .arg(haut.x())
                           .arg(haut.y())));
    }
    // A sort arrow by Space.
    b.btn_trier[1]->setFocus();
    touche(Qt::Key_Space);
    QCOMPARE(b.liste_bilan->item(0)->text().mid(9, 10), QStringLiteral("Les chiens"));
    // Return is no default button here: nothing happens.
    b.liste_bilan->setFocus();
    touche(Qt::Key_Down);
    QVERIFY(selection_presente(b.liste_bilan));
    touche(Qt::Key_Return);
    QVERIFY(b.isVisible());
    QCOMPARE(b.liste_bilan->count(), 2);
    // Delete on the chosen line: the confirmation, then the line is gone from the file.
    QString question;
    quand_fenetre<QMessageBox>([&question](QMessageBox* m) {
        question = m->text();
        m->button(QMessageBox::Yes)->click();
    });
    touche(Qt::Key_Delete);
    QCOMPARE(question, inst->etat.texte_caption(318));
    QCOMPARE(b.liste_bilan->count(), 1);
    QCOMPARE(lire(inst->etat.chemin_resultats()).count("\r\n"), 1);
    // The keys are back on the list after the question; nothing chosen, Delete says so and
    // erases nothing.
    QTRY_COMPARE(QApplication::focusWidget(), b.liste_bilan);
    b.liste_bilan->clearSelection();
    QString rien;
    quand_fenetre<QMessageBox>([&rien](QMessageBox* m) {
        rien = m->text();
        m->accept();
    });
    touche(Qt::Key_Delete);
    QCOMPARE(rien, inst->etat.texte_caption(317));
    QCOMPARE(b.liste_bilan->count(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), b.liste_bilan);
    // The print button by Return: the chosen line goes to the log.
    b.liste_bilan->setFocus();
    b.liste_bilan->item(0)->setSelected(true);
    b.Btn_imprimer->setFocus();
    touche(Qt::Key_Return);
    // The button stays, the keys on it, and what went in is said; pressed again, it adds
    // nothing already in the log, and says so.
    const auto c = [this](int n) { return inst->etat.texte_caption(n); };
    const auto annonce = [&b]() { return static_cast<QLabel*>(clavier::ligne_annonces(&b))->text(); };
    QVERIFY(b.Btn_imprimer->isVisible());
    QCOMPARE(QApplication::focusWidget(), b.Btn_imprimer);
    QCOMPARE(annonce(), c(748));
    QCOMPARE(b.Etiqu_conseil->text(), c(748));
    const QByteArray une_fois = lire(chemin_journal(inst->etat));
    QVERIFY(!une_fois.isEmpty());
    touche(Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), b.Btn_imprimer);
    QCOMPARE(annonce(), c(739) + ' ' + c(749).arg(1));
    QCOMPARE(lire(chemin_journal(inst->etat)), une_fois);
    // The heading is the columns' names alone, the window named after the pupil.
    QCOMPARE(b.Etiqu_libelle->text(), c(830));
    QCOMPARE(a(&b)->text(QAccessible::Name), c(755).arg(QStringLiteral("Léa")));
    b.btn_quitter->setFocus();
    touche(Qt::Key_Space);
    QVERIFY(!b.isVisible());
}

void TstClavierEnseignant::vue_de_la_classe_au_clavier()
{
    Eleves eleves;
    eleves[2] = { QStringLiteral("Léa"), QString() };
    eleves[4] = { QStringLiteral("Abel"), QString() };
    ecrire(inst->etat.chemin_groupes + nom_fichier_groupe(3), octets_groupe(eleves));
    ecrire_resultats();
    QString erreur;
    QVERIFY(
        ajouter_resultat(inst->etat.chemin_bilan + nom_fichier_resultats(inst->etat.texte_caption(802), 3, 4),
            ligne_resultat("25-01-04", "Les chats", 5, 2, 0, 3, 70), &erreur));
    inst->etat.nom_classe = QStringLiteral("CE1");
    apercu_classe v(inst->etat);
    v.show();
    QApplication::setActiveWindow(&v);
    QVERIFY(QTest::qWaitForWindowActive(&v));
    QCOMPARE(QApplication::focusWidget(), v.tableau);
    // The keys' frame around the table is no pane of the splitter the table sits in.
    auto* cadre = v.findChild<CadreFocus*>();
    QVERIFY(cadre);
    QCOMPARE(cadre->cible(), v.tableau);
    QVERIFY(!qobject_cast<QSplitter*>(cadre->parentWidget()));
    QCOMPARE(v.findChild<QSplitter*>()->count(), 2);
    const QList<QWidget*> vus = tour_tab(&v);
    QVERIFY(tous_atteints(vus, { v.tableau, v.btn_exporter, v.btn_quitter }));
    // Return on a cell sorts the pupils on its column; the same again turns the order round.
    v.tableau->setFocus();
    v.tableau->setCurrentCell(0, 0);
    touche(Qt::Key_Return);
    QCOMPARE(v.tableau->item(0, 0)->text(), QStringLiteral("Abel"));
    touche(Qt::Key_Return);
    QCOMPARE(v.tableau->item(0, 0)->text(), QStringLiteral("Léa"));
    QVERIFY(v.isVisible());
    // Shift+Return sorts the exercises on the row's pupil (Léa): her best first, then the other
    // way round; the pupils stay where they are.
    const auto titres = [&v] {
        QStringList t;
        for (int c = 1; c < v.tableau->columnCount(); ++c)
            t << v.tableau->horizontalHeaderItem(c)->text();
        return t;
    };
    touche(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(titres(), QStringList({ "Les chats", "Les chiens" }));
    touche(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(titres(), QStringList({ "Les chiens", "Les chats" }));
    QCOMPARE(v.tableau->item(0, 0)->text(), QStringLiteral("Léa"));
    // A sort keeps the keys on the same pupil and exercise, and a cell is read with both.
    v.tableau->setCurrentCell(0, 2);
    const auto ici = [&v]() {
        return std::pair { v.eleve_de_ligne(v.tableau->currentRow()), v.titre_de_colonne(v.tableau->currentColumn()) };
    };
    const auto avant_tri = ici();
    for (Qt::KeyboardModifiers m : { Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier) }) {
        touche(Qt::Key_Return, m);
        QCOMPARE(ici(), avant_tri);
        QCOMPARE(QApplication::focusWidget(), v.tableau);
    }
    const QString lu = v.tableau->currentItem()->data(Qt::AccessibleTextRole).toString();
    const QString attendu = v.synthese().eleves[avant_tri.first].nom + QStringLiteral(", ")
        + v.synthese().titres[avant_tri.second] + QStringLiteral(" : ");
    QVERIFY2(lu.startsWith(attendu), qPrintable(lu));
    // Exported to a folder: after the message, the keys are back on the button.
    QTemporaryDir dossier;
    quand_fenetre<QFileDialog>([&dossier](QFileDialog* d) {
        quand_fenetre<QMessageBox>([](QMessageBox* m) { m->accept(); });
        d->setDirectory(dossier.path());
        QMetaObject::invokeMethod(d, "accept");
    });
    v.btn_exporter->setFocus();
    touche(Qt::Key_Space);
    QTRY_COMPARE(QDir(dossier.path()).entryList(QDir::Files).size(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), v.btn_exporter);
    // Export from its button: the folder dialog opens (here cancelled).
    bool dialogue = false;
    quand_fenetre<QFileDialog>([&dialogue](QFileDialog* d) {
        dialogue = true;
        d->reject();
    });
    v.btn_exporter->setFocus();
    touche(Qt::Key_Space);
    QVERIFY(dialogue);
    QTRY_COMPARE(QApplication::focusWidget(), v.btn_exporter);
    touche(Qt::Key_Escape);
    QVERIFY(!v.isVisible());
}

void TstClavierEnseignant::editeur_au_clavier()
{
    inst->etat.texte_retour.clear();
    Editeur e(inst->etat);
    e.show();
    QApplication::setActiveWindow(&e);
    QVERIFY(QTest::qWaitForWindowActive(&e));
    e.Saisie_titre->setFocus();
    // On page 1 the previous-page button is disabled, and Tab passes it by.
    QVERIFY(!e.btn_pagePrecedente->isEnabled());
    QList<QWidget*> tous { e.Saisie_titre, e.saisie_consigne, e.Coche_aide, e.btn_pageSuivante };
    for (int r = 0; r < paires_max; ++r)
        tous << e.saisie_gauche[size_t(r)] << e.saisie_droite[size_t(r)];
    const QList<QWidget*> vus = tour_tab(&e);
    QVERIFY(tous_atteints(vus, tous));
    verifier_noms(tous);

    // Alt and a menu's letter opens it; Escape closes it.
    e.Saisie_titre->setFocus();
    const QString titre = e.Menu_Fichier->title();
    const int amp = int(titre.indexOf(QLatin1Char('&')));
    QVERIFY(amp >= 0);
    const QChar lettre = titre.at(amp + 1).toUpper();
    QTest::keyClick(e.Saisie_titre, Qt::Key(lettre.unicode()), Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(e.Menu_Fichier));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // F10 reaches the menu bar.
    e.Saisie_titre->setFocus();
    touche(Qt::Key_F10);
    QTRY_VERIFY(e.barre_menus->activeAction() != nullptr);
    if (QWidget* p = QApplication::activePopupWidget())
        QTest::keyClick(p, Qt::Key_Escape);
    QTest::keyClick(e.barre_menus, Qt::Key_Escape);

    // A pair typed; Escape asks before the work is lost, and No keeps the editor open.
    e.saisie_gauche[0]->setFocus();
    QTest::keyClicks(e.saisie_gauche[0], "chat");
    touche(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), e.saisie_droite[0]);
    QTest::keyClicks(e.saisie_droite[0], "chatte");
    QString question;
    quand_fenetre<QMessageBox>([&question](QMessageBox* m) {
        question = m->text();
        m->button(QMessageBox::No) ? m->button(QMessageBox::No)->click() : m->reject();
    });
    touche(Qt::Key_Escape);
    QVERIFY(!question.isEmpty());
    QVERIFY(e.isVisible());
}

void TstClavierEnseignant::noms_et_etats()
{
    const auto c = [this](int n) { return inst->etat.texte_caption(n); };
    {
        auto f = ouvrir();
        QVERIFY(f);
        QCOMPARE(a(f.get())->text(QAccessible::Name), c(240));
        QCOMPARE(a(f->Btn_Ok)->text(QAccessible::Name), c(708));
        QCOMPARE(a(f->Btn_Ok)->text(QAccessible::Description), c(245));
        QCOMPARE(a(f->Btn_Ok)->role(), QAccessible::Button);
        QCOMPARE(a(f->btn_ajouter)->text(QAccessible::Name), c(265));
        QCOMPARE(a(f->Coche_son)->text(QAccessible::Name), c(257));
        QCOMPARE(a(f->Saisie_NomGroupe)->text(QAccessible::Name), c(242));
        // The guide's button is read by its words, not as "?".
        QCOMPARE(a(f->findChild<QWidget*>(QStringLiteral("btn_guide")))->text(QAccessible::Name), c(975));
        QVERIFY(a(f->Liste_source)->text(QAccessible::Name).startsWith(c(250)));
        QVERIFY(a(f->Coche_son)->state().checked);
        verifier_noms({ f->Btn_imprimer, f->Btn_ImprimerSelection, f->btn_effacer, f->btn_nouveau,
            f->btn_apercu, f->Btn_Ok, f->btn_ajouter, f->btn_retirer, f->Liste_source, f->Liste_retenus,
            f->Saisie_NomGroupe, f->Coche_impression, f->Coche_motPasse, f->Coche_son });
        // A line is read as its title alone.
        QAccessibleInterface* liste = a(f->Liste_source);
        QVERIFY(liste->childCount() > 0);
        QCOMPARE(liste->child(0)->text(QAccessible::Name), QStringLiteral("Les chats"));
    }
    {
        ecrire_resultats();
        bilan b(inst->etat);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(a(b.btn_trier[i])->text(QAccessible::Name), c(700 + i));
        QCOMPARE(a(b.btn_quitter)->text(QAccessible::Name), c(323));
        QCOMPARE(a(b.liste_bilan)->text(QAccessible::Name), b.Etiqu_nom->text());
        verifier_noms({ b.liste_bilan, b.Btn_imprimer, b.btn_effacer, b.btn_quitter });
        // A line is read as words: no padding, no bars.
        QAccessibleInterface* liste = a(b.liste_bilan);
        QCOMPARE(liste->childCount(), 2);
        QCOMPARE(liste->child(0)->text(QAccessible::Name),
            QStringLiteral("3 janvier 2025, Les chiens. Paires trouvées : 3 sur 4. Aides : 1. Erreurs : 2. "
                           "Temps en secondes : 90."));
        QVERIFY(b.liste_bilan->item(0)->text().contains(QLatin1Char('|')));
        QCOMPARE(a(b.Etiqu_libelle)->text(QAccessible::Name),
            QStringLiteral("Date, Exercice, Tot., Bon., Aide, Err., Sec."));
        // The tip line is a button named by what it is.
        QCOMPARE(a(b.Etiqu_conseil)->text(QAccessible::Name), c(725));
        QCOMPARE(a(b.Etiqu_conseil)->text(QAccessible::Description), c(726));
        // The title strip says what the window's name says: neither copy is read.
        for (QLabel* copie : b.support_titre->Etiqu_titre) {
            QCOMPARE(copie->text(), b.windowTitle());
            QVERIFY(a(copie)->state().invisible);
            QVERIFY(a(copie)->text(QAccessible::Name).isEmpty());
        }
    }
    {
        // A strip that says more than the window's name is read once, by its dark copy.
        QWidget fenetre;
        fenetre.setWindowTitle(c(800));
        BandeTitre bande(&fenetre);
        bande.definir_titre(c(313));
        bande.setVisible(true);
        fenetre.show();
        QVERIFY(!a(bande.Etiqu_titre[0])->state().invisible);
        QCOMPARE(a(bande.Etiqu_titre[0])->text(QAccessible::Name), c(313));
        QVERIFY(a(bande.Etiqu_titre[1])->state().invisible);
    }
    {
        apercu_classe v(inst->etat);
        QCOMPARE(a(&v)->text(QAccessible::Name), c(662));
        QCOMPARE(a(v.tableau)->text(QAccessible::Name), c(662));
        verifier_noms({ v.tableau, v.btn_exporter, v.btn_quitter });
    }
    {
        Editeur e(inst->etat);
        QCOMPARE(a(e.btn_pageSuivante)->text(QAccessible::Name), c(711));
        QCOMPARE(a(e.saisie_gauche[2])->text(QAccessible::Name), c(712) + QStringLiteral(" 3"));
    }
    // A label button that can be chosen is checkable. (The events themselves need a platform
    // with accessibility: they are checked under a display with the AT-SPI bus, not here.)
    EtiquetteBouton carte;
    QVERIFY(!a(&carte)->state().checkable);
    carte.marquer_choisi(false);
    QVERIFY(a(&carte)->state().checkable);
    QVERIFY(!a(&carte)->state().checked);
    carte.marquer_choisi(true);
    QVERIFY(a(&carte)->state().checked);
    // An announcement is the window's status line, read as its words.
    QWidget fenetre;
    clavier::annoncer(&fenetre, c(716));
    QWidget* ligne = clavier::ligne_annonces(&fenetre);
    QCOMPARE(a(ligne)->role(), QAccessible::StatusBar);
    QCOMPARE(a(ligne)->text(QAccessible::Name), c(716));
    clavier::annoncer(&fenetre, c(717));
    QCOMPARE(clavier::ligne_annonces(&fenetre), ligne);
    QCOMPARE(a(ligne)->text(QAccessible::Name), c(717));
}

void TstClavierEnseignant::cadre_des_boutons_radio()
{
    // The daily report's choices are as high as their text, one close under the other.
    bilanjr rapport(inst->etat);
    rapport.show();
    QApplication::setActiveWindow(&rapport);
    QVERIFY(QTest::qWaitForWindowActive(&rapport));
    // The keys start on the choice made.
    QVERIFY(rapport.Option_BilanJour[2]->isChecked());
    QCOMPARE(QApplication::focusWidget(), rapport.Option_BilanJour[2]);
    for (QRadioButton* choix : rapport.Option_BilanJour) {
        const QRect mots(choix->pos(), choix->size());
        cadre_autour(choix, mots);
        // Nor across the text of the next ones: narrower where they leave no room.
        const QRect cadre = rapport.findChild<CadreFocus*>()->geometry();
        for (QRadioButton* autre : rapport.Option_BilanJour)
            QVERIFY(autre == choix || !cadre.intersects(autre->geometry()));
    }
}

void TstClavierEnseignant::un_focus_par_touche()
{
    EVENEMENTS_OU_PASSER();
    EcouteAccessible ecoute;
    {
        auto f = ouvrir();
        QVERIFY(f);
        QVERIFY(activer(f.get()));
        un_focus_par_tab(f.get(), ecoute);
        // Into a list with no line current: the list alone; then Down: its first line alone.
        f->Liste_retenus->setFocus();
        f->Liste_source->setCurrentItem(nullptr);
        ecoute.evenements.clear();
        f->Liste_source->setFocus(Qt::TabFocusReason);
        QCOMPARE(ecoute.focus(), QStringList { a(f->Liste_source)->text(QAccessible::Name) });
        ecoute.evenements.clear();
        touche(Qt::Key_Down);
        QCOMPARE(ecoute.focus(), QStringList { QStringLiteral("Les chats [0]") });
        f->reject();
    }
    ecrire_resultats();
    {
        bilan b(inst->etat);
        b.show();
        QVERIFY(activer(&b));
        un_focus_par_tab(&b, ecoute);
        ecoute.evenements.clear();
        touche(Qt::Key_Down);
        QCOMPARE(ecoute.focus().size(), 1);
        QVERIFY2(ecoute.focus()[0].startsWith(QStringLiteral("3 janvier 2025, Les chiens.")),
            qPrintable(ecoute.focus()[0]));
    }
    {
        apercu_classe v(inst->etat);
        v.show();
        QVERIFY(activer(&v));
        un_focus_par_tab(&v, ecoute);
    }
}

// Alt and a button's underlined letter press it, in the settings, the results and the overview.
void TstClavierEnseignant::alt_et_lettre()
{
    ecrire_resultats();
    {
        bilan b(inst->etat);
        b.show();
        QVERIFY(activer(&b));
        QVERIFY(b.Btn_imprimer->text().contains(QStringLiteral("<u>")));
        QCOMPARE(a(b.Btn_imprimer)->text(QAccessible::Name), inst->etat.texte_caption(13));
        b.liste_bilan->item(0)->setSelected(true);
        touche(Qt::Key_I, Qt::AltModifier);
        QCOMPARE(static_cast<QLabel*>(clavier::ligne_annonces(&b))->text(), inst->etat.texte_caption(748));
        QCOMPARE(QApplication::focusWidget(), b.Btn_imprimer);
    }
    {
        auto f = ouvrir();
        QVERIFY(f);
        QVERIFY(activer(f.get()));
        bool vue = false;
        quand_fenetre<apercu_classe>([&vue](apercu_classe* v) {
            vue = true;
            bool dossier = false;
            quand_fenetre<QFileDialog>([&dossier](QFileDialog* d) {
                dossier = true;
                d->reject();
            });
            QVERIFY(activer(v));
            touche(Qt::Key_E, Qt::AltModifier);
            QVERIFY(dossier);
            v->reject();
        });
        touche(Qt::Key_V, Qt::AltModifier);
        QVERIFY(vue);
    }
}

namespace {

// The controls of a window a screen reader hears as focused, walking its tree.
QStringList focus_dans(QAccessibleInterface* i)
{
    QStringList l;
    if (i->state().focused)
        l << QStringLiteral("%1 (%2)").arg(i->text(QAccessible::Name)).arg(int(i->role()));
    for (int k = 0; k < i->childCount(); ++k)
        if (QAccessibleInterface* e = i->child(k))
            l << focus_dans(e);
    return l;
}

// Every focus event heard was for the control that had the keys (`ici`, maybe gone since); at
// least one came.
void seulement_les_touches(const EcouteAccessible& ecoute, const QObject* ici)
{
    const QList<EcouteAccessible::Evenement> f = ecoute.de_type(QAccessible::Focus);
    QVERIFY2(!f.isEmpty(), "no focus event at all");
    for (const EcouteAccessible::Evenement& e : f)
        QVERIFY2(e.objet.data() == ici || e.objet.isNull(), qPrintable(ecoute.focus().join(" / ")));
}

} // namespace

// What a screen reader hears is true: focus only where the keys are, one control focused at a
// time, in the dialogs the teacher meets.
void TstClavierEnseignant::annonces_vraies()
{
    EVENEMENTS_OU_PASSER();
    EcouteAccessible ecoute;
    inst->etat.texte_retour.clear();
    Editeur e(inst->etat);
    e.show();
    QVERIFY(activer(&e));
    e.Saisie_titre->setFocus();
    // The open dialog: the keys in its name box, and nothing else heard as focused on the way.
    bool ouvert = false;
    QWidget* touches = nullptr;
    QWidget* attendu = nullptr;
    QStringList focus;
    quand_fenetre<ouvre>([&](ouvre* o) {
        ouvert = true;
        activer(o);
        QTest::qWait(300);
        touches = QApplication::focusWidget();
        attendu = o->saisie_filtre;
        focus = focus_dans(a(o));
        o->reject();
    });
    ecoute.evenements.clear();
    e.btn_ouvrir->trigger();
    QVERIFY(ouvert);
    QVERIFY(touches);
    QCOMPARE(touches, attendu);
    seulement_les_touches(ecoute, touches);
    QVERIFY2(focus.size() == 1, qPrintable(focus.join(" / ")));
    // A message box: its button alone is focused.
    bool boite = false;
    quand_fenetre<QMessageBox>([&](QMessageBox* m) {
        boite = true;
        activer(m);
        QTest::qWait(300);
        touches = QApplication::focusWidget();
        focus = focus_dans(a(m));
        m->accept();
    });
    ecoute.evenements.clear();
    boite_message(&e, QStringLiteral("?"), QStringLiteral("ZUMI"), Icone::Information, Boutons::Ok);
    QVERIFY(boite);
    QVERIFY(touches);
    seulement_les_touches(ecoute, touches);
    QVERIFY2(focus.size() == 1, qPrintable(focus.join(" / ")));
    e.reject();
    // The folder chooser of the overview's export.
    apercu_classe v(inst->etat);
    v.show();
    QVERIFY(activer(&v));
    bool dossier = false;
    quand_fenetre<QFileDialog>([&](QFileDialog* d) {
        dossier = true;
        activer(d);
        QTest::qWait(300);
        touches = QApplication::focusWidget();
        d->reject();
    });
    v.btn_exporter->setFocus();
    ecoute.evenements.clear();
    touche(Qt::Key_Space);
    QVERIFY(dossier);
    QVERIFY(touches);
    // One focus heard in the chooser, where the keys are (none for its side list's place), then
    // the button again.
    const QList<EcouteAccessible::Evenement> f = ecoute.de_type(QAccessible::Focus);
    QVERIFY2(f.size() == 2 && f[1].objet == v.btn_exporter, qPrintable(ecoute.focus().join(" / ")));
}

void TstClavierEnseignant::lettres_acces_data()
{
    QTest::addColumn<QStringList>("textes");
    QTest::addColumn<QStringList>("attendus");
    QTest::addRow("first letters") << QStringList { "Fichier", "Édition", "Police" }
                                   << QStringList { "&Fichier", "&Édition", "&Police" };
    QTest::addRow("taken letter") << QStringList { "Couper", "Copier", "Coller" }
                                  << QStringList { "&Couper", "C&opier", "Co&ller" };
    QTest::addRow("ampersand kept") << QStringList { "A & B", "A" } << QStringList { "&A && B", "A" };
    QTest::addRow("dots skipped") << QStringList { "...Ouvrir" } << QStringList { "...&Ouvrir" };
}

void TstClavierEnseignant::lettres_acces()
{
    QFETCH(QStringList, textes);
    QFETCH(QStringList, attendus);
    QString prises;
    QStringList obtenus;
    for (const QString& t : textes)
        obtenus << clavier::lettre_acces(t, prises);
    QCOMPARE(obtenus, attendus);
}

QTEST_MAIN(TstClavierEnseignant)
#include "tst_clavier_enseignant.moc"

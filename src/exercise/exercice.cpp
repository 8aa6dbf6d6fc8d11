// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "exercice.h"

#include "aide.h"
#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "common/sons.h"
#include "plateau.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/elision.h"
#include "platform/fichiers.h"
#include "platform/garde_clic.h"
#include "platform/messages.h"
#include "results/journal.h"
#include "results/ligne_resultat.h"
#include "results/resultats_en_attente.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

constexpr double colonnes_cartes[4] = { 180, 2460, 4740, 7020 };
constexpr double rangees_cartes[6] = { 900, 1620, 2340, 3060, 3780, 4500 };
constexpr double gauche_b[8] = { 120, 1080, 2280, 5940, 6540, 7140, 7740, 8400 };
constexpr double gauche_bil[8] = { 120, 1020, 2220, 5940, 6540, 7140, 7740, 8400 };
constexpr double largeur_bil[8] = { 795, 1095, 3615, 435, 435, 435, 435, 495 };

const QString arial = QStringLiteral("Arial");

} // namespace

exercice::exercice(EtatCommun& e, QWidget* parent)
    : exercice(e, SourcesExercice {}, parent)
{
}

exercice::exercice(EtatCommun& e, const SourcesExercice& s, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , etat(e)
    , sources(s)
    , donne(s.hasard)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    construire();
    placer();
    const QDate jour = sources.aujourdhui ? sources.aujourdhui() : QDate::currentDate();
    ecrire_score(0, jour.toString(QStringLiteral("yy-MM-dd")));
    ecrire_score(1, etat.nom_eleve);
    son_trouve = fichiers::chercher(etat.chemin_ressources, etat.texte_caption(405));
    son_annule = fichiers::chercher(etat.chemin_ressources, etat.texte_caption(406));
    son_choix = fichiers::chercher(etat.chemin_ressources, etat.texte_caption(407));
    son_erreur = fichiers::chercher(etat.chemin_ressources, etat.texte_caption(408));
    charger_exercice();
    page_suivante();
    QGuiApplication::restoreOverrideCursor();
}

void exercice::construire()
{
    setModal(true);
    colorer(this, Qt::black, echelle::couleur_bgr(0x808080));

    support_exo = new QWidget(this);
    support_exo->resize(echelle::taille(9435, 5775));
    colorer(support_exo, Qt::black, echelle::couleur_bgr(0xC0C0C0));

    support_titre = new BandeTitre(this);
    colorer(support_titre, Qt::black, echelle::couleur(8));
    support_titre->definir_titre(etat.texte_caption(800));
    // The window is named by its title for a screen reader.
    setWindowTitle(etat.texte_caption(800));

    support_score = new QWidget(support_exo);
    support_score->setGeometry(echelle::rect(120, 120, 9135, 615));
    colorer(support_score, Qt::white, echelle::couleur(8));
    for (int i = 0; i < 8; ++i) {
        Etiqu_b[i] = new QLabel(etat.texte_caption(850 + i), support_score);
        Etiqu_b[i]->setTextFormat(Qt::PlainText);
        Etiqu_b[i]->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));
        colorer(Etiqu_b[i], Qt::white);
        Etiqu_b[i]->move(echelle::point(gauche_b[i], 60));
        Etiqu_b[i]->adjustSize();

        // The clock is read when asked for, under its heading: a change every second would
        // have a screen reader talk without end.
        Etiqu_bil[i] = i == 7 ? new EtiquetteDiscrete(support_score) : new QLabel(support_score);
        // Texts from the file and the pupil's name are shown as typed, never taken for markup.
        Etiqu_bil[i]->setTextFormat(Qt::PlainText);
        Etiqu_bil[i]->setFont(echelle::police(arial, 8.25));
        colorer(Etiqu_bil[i], i == 5 ? echelle::couleur_bgr(0xC0C000) : echelle::couleur_bgr(0xFFFF00));
        Etiqu_bil[i]->setGeometry(echelle::rect(gauche_bil[i], 360, largeur_bil[i], 225));
        Etiqu_bil[i]->setAlignment((i >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        ecrire_score(i, i >= 3 ? QStringLiteral("0") : QString());
    }
    for (double x : { 960, 2160, 5880, 8280, 7680, 7080, 6480 })
        Forme::ligne(support_score, x, 60, x, 540, Qt::white);
    Forme::ligne(support_score, 120, 300, 9000, 300, Qt::white);

    for (double x : { 120, 2400, 4680, 6960, 9240 })
        Forme::ligne(support_exo, x, 870, x, 5130);
    for (double y : { 870, 1590, 2310, 3030, 3750, 4470, 5130 })
        Forme::ligne(support_exo, 120, y, 9240, y);

    for (int rangee = 0; rangee < plateau::rangees; ++rangee) {
        for (int colonne = 0; colonne < plateau::colonnes; ++colonne) {
            const int i = plateau::disposition[rangee][colonne];
            auto* carte = new EtiquetteBouton(support_exo);
            // Reached with the arrows; Tab leaves the board (see focusNextPrevChild).
            carte->atteindre_au_clavier();
            carte->installEventFilter(this);
            carte->setGeometry(echelle::rect(
                colonnes_cartes[colonne], rangees_cartes[rangee], 2175, rangee == 5 ? 615 : 675));
            carte->setAlignment(Qt::AlignCenter);
            carte->setWordWrap(true);
            carte->setTextFormat(Qt::PlainText);
            carte->hide();
            // A double-click is one click, as a pupil means it: otherwise it would choose the
            // card and at once unchoose it.
            connect(carte, &EtiquetteBouton::presse, this, [this]() { carte_double_clic = -1; });
            connect(carte, &EtiquetteBouton::double_clique, this, [this, i]() { carte_double_clic = i; });
            connect(carte, &EtiquetteBouton::clique, this, [this, i]() {
                if (carte_double_clic == i) {
                    carte_double_clic = -1;
                    return;
                }
                clic_carte(i);
            });
            texte_gauche[i] = carte;
            colorer_carte(i, false);
        }
    }

    Etiq_consigne = new EtiquetteElidee(support_exo);
    Etiq_consigne->setGeometry(echelle::rect(180, 5280, 6855, 255));
    Etiq_consigne->setFont(echelle::police(arial, 8.25, true));
    colorer(Etiq_consigne, echelle::couleur_bgr(0x000080));

    // Buttons take the focus from the keyboard alone: a click leaves the board's frame where it is.
    btn_aide = new QPushButton(etat.texte_caption(17), support_exo);
    btn_aide->setGeometry(echelle::rect(7080, 5280, 855, 315));
    btn_quitter = new QPushButton(etat.texte_caption(15), support_exo);
    btn_quitter->setGeometry(echelle::rect(8040, 5280, 1215, 315));
    BTN_Suite = new QPushButton(etat.texte_caption(20), support_exo);
    BTN_Suite->setGeometry(echelle::rect(8040, 5280, 1215, 315));
    for (QPushButton* b : { btn_aide, btn_quitter, BTN_Suite }) {
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(btn_aide, &QPushButton::clicked, this, &exercice::clic_aide);
    connect(btn_quitter, &QPushButton::clicked, this, &exercice::clic_quitter);
    garde_quitter = new GardeDoubleClic(this);
    garde_quitter->proteger(btn_quitter);
    garde_quitter->garder(GardeDoubleClic::Entrees::SourisEtClavier);
    // The key that found the last pair, pressed again at once, must not leave the page: the
    // focus has just gone to "next page" or Quit.
    garde_fin_page = new GardeDoubleClic(this);
    garde_fin_page->proteger(support_exo);
    garde_fin_page->garder(GardeDoubleClic::Entrees::Clavier);
    connect(BTN_Suite, &QPushButton::clicked, this, [this]() {
        garde_quitter->armer();
        page_suivante();
    });

    chrono = new QTimer(this);
    chrono->setInterval(1000);
    connect(chrono, &QTimer::timeout, this, &exercice::tic);

    fenetre_aide = new aide(etat, this);
    // The keys go to the board or a button; a click leaves the focus where it is.
    setFocusPolicy(Qt::NoFocus);
    cadre_focus = new CadreFocus(this);
}

void exercice::placer()
{
    QRect ecran(0, 0, 800, 600);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        ecran = s->geometry();
    setGeometry(ecran);
    setWindowState(Qt::WindowFullScreen);
    const QSize exo = support_exo->size();
    const int x = (ecran.width() - exo.width()) / 2;
    const int y = std::max(0, int(0.6 * (ecran.height() - exo.height())));
    support_exo->move(x, y);
    support_titre->placer_au_dessus(support_exo);
    support_titre->show();
}

void exercice::charger_exercice()
{
    const std::optional<ContenuExercice> contenu = charger_exercice_fichier(etat.texte_retour);
    if (!contenu) {
        // No file: an empty board, which only Quit or Escape leave.
        donne.charger(ContenuExercice {});
        fenetre_aide->fixer_texte(QString());
        fenetre_aide->fixer_consigne(QString());
        btn_aide->hide();
        Etiq_consigne->definir_texte(etat.texte_caption(918));
        return;
    }
    ecrire_score(2, contenu->titre);
    setWindowTitle(contenu->titre + QStringLiteral(" - ") + etat.texte_caption(800));
    donne.charger(*contenu);
    // An exercise with nothing to join says so rather than showing a silent empty board.
    Etiq_consigne->definir_texte(donne.total_paires() > 0 ? contenu->consigne : etat.texte_caption(918));
    fenetre_aide->fixer_consigne(Etiq_consigne->coupee() ? contenu->consigne : QString());

    QString famille = etat.texte_caption(caption_police + contenu->police);
    if (famille.isEmpty())
        famille = etat.texte_caption(caption_police);
    const QFont police = echelle::police(famille, points_taille(contenu->taille), contenu->gras);
    for (EtiquetteBouton* carte : texte_gauche)
        carte->setFont(police);

    fenetre_aide->fixer_texte(contenu->aide);
    ecrire_score(3, QString::number(donne.total_paires()));
}

void exercice::page_suivante()
{
    BTN_Suite->hide();
    btn_quitter->show();
    btn_aide->setVisible(!fenetre_aide->texte().isEmpty());
    for (int i = 0; i < nombre_cartes; ++i) {
        texte_gauche[i]->setText(QString());
        texte_gauche[i]->hide();
        colorer_carte(i, false);
    }
    distribuer_page();
    if (ferme)
        return;
    if (donne.en_jeu())
        chrono->start();
    // The keys start on the first card of the page.
    const int premiere = plateau::premiere(presentes());
    if (premiere >= 0)
        focus_carte(premiere);
}

void exercice::distribuer_page()
{
    if (!donne.distribuer_page())
        return;
    // At loading the window is not on screen yet: the cards are simply put in place.
    const bool un_a_un = isVisible();
    for (int j = 0; j < nombre_cartes; ++j) {
        const Carte& c = donne.cartes()[j];
        texte_gauche[j]->setText(c.texte);
        if (!c.visible)
            continue;
        texte_gauche[j]->show();
        if (un_a_un) {
            texte_gauche[j]->repaint();
            QCoreApplication::processEvents();
            if (ferme)
                return;
        }
    }
}

void exercice::colorer_carte(int i, bool choisie)
{
    texte_gauche[i]->marquer_choisi(choisie);
    if (choisie)
        colorer(texte_gauche[i], echelle::couleur(0), echelle::couleur(15));
    else
        colorer(texte_gauche[i], echelle::couleur(1), echelle::couleur(7));
}

void exercice::clic_carte(int i)
{
    if (ferme)
        return;
    const int choisie = donne.carte_choisie();
    switch (donne.cliquer(i)) {
    case Donne::Clic::Rien:
        return;
    case Donne::Clic::Annulee:
        jouer_son(etat, son_annule, 1);
        colorer_carte(i, false);
        break;
    case Donne::Clic::Choisie:
        jouer_son(etat, son_choix, 1);
        colorer_carte(i, true);
        break;
    case Donne::Clic::Trouvee:
        colorer(
            texte_gauche[i], texte_gauche[i]->palette().color(QPalette::WindowText), echelle::couleur(15));
        texte_gauche[i]->repaint();
        clavier::annoncer(this, etat.texte_caption(716));
        jouer_son(etat, son_trouve, 0);
        if (ferme)
            return;
        if (donne.page_finie()) {
            chrono->stop();
            // The keys go straight to the page's last button: one move, heard once.
            QPushButton* fin = btn_quitter;
            if (donne.autre_page())
                fin = BTN_Suite;
            else
                btn_quitter->setText(etat.texte_caption(12));
            fin->show();
            fin->setFocus(Qt::OtherFocusReason);
            if (fin != btn_quitter)
                btn_quitter->hide();
            btn_aide->hide();
            texte_gauche[choisie]->hide();
            texte_gauche[i]->hide();
            montrer_scores();
            clavier::annoncer(this, etat.texte_caption(donne.autre_page() ? 718 : 719));
            garde_fin_page->armer();
            break;
        }
        quitter_cartes(choisie, i);
        montrer_scores();
        break;
    case Donne::Clic::Erreur:
        clavier::annoncer(this, etat.texte_caption(717));
        jouer_son(etat, son_erreur, 1);
        colorer_carte(choisie, false);
        montrer_scores();
        break;
    }
}

void exercice::montrer_scores()
{
    ecrire_score(4, QString::number(donne.paires_trouvees()));
    ecrire_score(5, QString::number(donne.aides()));
    ecrire_score(6, QString::number(donne.erreurs()));
    ecrire_score(7, QString::number(donne.secondes()));
}

void exercice::ecrire_score(int i, const QString& valeur)
{
    Etiqu_bil[i]->setText(valeur);
    // A screen reader hears the value with its heading.
    if (i == 7) {
        if (Etiqu_bil[i]->accessibleName().isEmpty())
            Etiqu_bil[i]->setAccessibleName(Etiqu_b[i]->text());
    } else {
        Etiqu_bil[i]->setAccessibleName(Etiqu_b[i]->text() + QStringLiteral(" : ") + valeur);
    }
}

void exercice::tic()
{
    donne.seconde();
    ecrire_score(7, QString::number(donne.secondes()));
}

void exercice::clic_aide()
{
    donne.demander_aide();
    montrer_scores();
    fenetre_aide->exec();
}

void exercice::clic_quitter()
{
    const QString ligne = ligne_resultat(Etiqu_bil[0]->text(), Etiqu_bil[2]->text(), donne.total_paires(),
        donne.paires_trouvees(), donne.aides(), donne.erreurs(), donne.secondes());
    // Kept on this computer first, in a few milliseconds whatever the network does; a thread
    // of its own takes it to the class folder. The pupil never waits for the share.
    QList<attente::Entree> entrees { { {}, etat.chemin_resultats(), { ligne }, {}, -1 } };
    if (etat.option_impression != 0)
        entrees.append({ {}, chemin_ajout_journal(etat), entree_bilan(etat, etat.nom_eleve, ligne),
            { entete_journal() }, -1 });
    attente::Envoi& envoi = attente::envoi();
    // The class's results folder refused the last try: this result will wait too.
    const bool deja_en_attente = envoi.refuse_dans(etat.chemin_bilan);
    QString erreur;
    if (envoi.carnet().ajouter(entrees, &erreur)) {
        envoi.demander();
        fermer();
        QWidget* dessous = parentWidget();
        QDialog::accept();
        // Said calmly once the window is gone: the result is safe, nothing is to be done.
        if (deja_en_attente)
            boite_message(dessous, etat.texte_caption(594), etat.texte_caption(800), Icone::Information, Boutons::Ok);
        return;
    }
    // This computer cannot keep it (its own disk): written to the class folder at once.
    if (!ajouter_resultat(etat.chemin_resultats(), ligne, &erreur)) {
        // The window stays open: the pupil is not left believing his result was kept.
        // The file and the cause, for the teacher the pupil calls.
        boite_message(this, etat.texte_caption(588) + etat.fin_ligne + etat.fin_ligne + erreur,
            etat.texte_caption(800), Icone::Exclamation, Boutons::Ok);
        return;
    }
    // The result itself is kept: say that the printable copy is missing, then leave as usual
    // (staying would invite a second, duplicate result line).
    if (!noter_bilan(etat, etat.nom_eleve, ligne, &erreur))
        boite_message(this, etat.texte_caption(592) + etat.fin_ligne + etat.fin_ligne + erreur,
            etat.texte_caption(800), Icone::Exclamation, Boutons::Ok);
    fermer();
    QDialog::accept();
}

void exercice::fermer()
{
    ferme = true;
    chrono->stop();
    support_exo->hide();
    repaint();
}

void exercice::reject()
{
    fermer();
    QDialog::reject();
}

void exercice::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // A key held down is one press.
    if (e->isAutoRepeat() || ferme)
        return;
    plateau::Sens sens;
    switch (e->key()) {
    case Qt::Key_Left:
        sens = plateau::Sens::Gauche;
        break;
    case Qt::Key_Right:
        sens = plateau::Sens::Droite;
        break;
    case Qt::Key_Up:
        sens = plateau::Sens::Haut;
        break;
    case Qt::Key_Down:
        sens = plateau::Sens::Bas;
        break;
    default:
        return;
    }
    const int ici = carte_focus();
    if (ici < 0) {
        // From a button the arrows go back to the board.
        const int retour = carte_du_plateau();
        if (retour >= 0)
            focus_carte(retour);
        return;
    }
    const int la = plateau::voisine(presentes(), ici, sens);
    if (la >= 0)
        focus_carte(la);
}

bool exercice::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::KeyPress) {
        // Tab is taken here, once: left to the controls it would also reach their parents.
        auto* e = static_cast<QKeyEvent*>(evenement);
        const bool arriere = e->key() == Qt::Key_Backtab
            || (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier));
        if ((e->key() == Qt::Key_Tab || arriere) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            focusNextPrevChild(!arriere);
            return true;
        }
        // The arrows are the board's, whatever has the focus.
        if (objet != this && fleche(e->key())) {
            keyPressEvent(e);
            return true;
        }
    }
    auto* bouton = qobject_cast<QPushButton*>(objet);
    if (bouton && evenement->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evenement);
        if (e->isAutoRepeat() && touche_activation(e))
            return true;
        // Enter presses the button as Space does (the buttons are not default buttons).
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            bouton->click();
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

bool exercice::fleche(int code)
{
    return code == Qt::Key_Left || code == Qt::Key_Right || code == Qt::Key_Up || code == Qt::Key_Down;
}

plateau::Presentes exercice::presentes() const
{
    plateau::Presentes p {};
    for (int i = 0; i < nombre_cartes; ++i)
        p[size_t(i)] = !texte_gauche[i]->isHidden();
    return p;
}

int exercice::carte_focus() const
{
    QWidget* f = focusWidget();
    for (int i = 0; i < nombre_cartes; ++i)
        if (texte_gauche[i] == f)
            return i;
    return -1;
}

int exercice::carte_du_plateau() const
{
    if (derniere_carte >= 0 && !texte_gauche[derniere_carte]->isHidden())
        return derniere_carte;
    return plateau::la_plus_proche(presentes(), derniere_carte);
}

void exercice::focus_carte(int i)
{
    derniere_carte = i;
    texte_gauche[i]->setFocus(Qt::OtherFocusReason);
}

void exercice::quitter_cartes(int premiere, int seconde)
{
    // The keys' card goes: they move to the nearest card left, or to the button beside.
    const int ici = carte_focus();
    if (ici == premiere || ici == seconde) {
        plateau::Presentes restent = presentes();
        restent[size_t(premiere)] = restent[size_t(seconde)] = false;
        const int proche = plateau::la_plus_proche(restent, ici);
        if (proche >= 0)
            focus_carte(proche);
        else
            btn_quitter->setFocus(Qt::OtherFocusReason);
    }
    texte_gauche[premiere]->hide();
    texte_gauche[seconde]->hide();
}

bool exercice::focusNextPrevChild(bool suivant)
{
    // Once closing, the keys stay where they are: hiding the board would otherwise hand them to
    // the next control (Aide), a move a screen reader announces just before the window goes.
    if (ferme)
        return true;
    // Tab goes from the board to the buttons and back, not from card to card.
    QList<QWidget*> arrets;
    const int carte = carte_du_plateau();
    if (carte >= 0)
        arrets << texte_gauche[carte];
    for (QPushButton* b : { btn_aide, BTN_Suite, btn_quitter })
        if (!b->isHidden())
            arrets << b;
    if (arrets.isEmpty())
        return true;
    QWidget* ici = focusWidget();
    qsizetype n = arrets.indexOf(ici);
    if (n < 0 && carte_focus() >= 0)
        n = 0;
    if (n < 0)
        n = suivant ? 0 : arrets.size() - 1;
    else
        n = (n + (suivant ? 1 : arrets.size() - 1)) % arrets.size();
    if (carte >= 0 && arrets[n] == texte_gauche[size_t(carte)])
        focus_carte(carte);
    else
        arrets[n]->setFocus(Qt::OtherFocusReason);
    return true;
}

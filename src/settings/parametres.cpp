// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "parametres.h"
#include "fenetre_sauvegardes.h"

#include "common/documents.h"
#include "common/etat_commun.h"
#include "common/global.h"
#include "common/guide.h"
#include "groups/groupe.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/fichiers.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

namespace {

// The window, in twips: a little wider than high.
constexpr double largeur_fenetre = 9000;
constexpr double hauteur_fenetre = 6960;

const QColor bleu_fonce = echelle::couleur(1);
// &H00800000&: the dark blue of the buttons' and lists' texts.
const QColor texte_bouton = echelle::couleur_bgr(0x800000);

// A box with no text of its own: its text is a separate libelle beside it, linked in
// construire_options. Positions and sizes are in the window's units, converted by echelle::rect.
QCheckBox* case_a_cocher(QWidget* parent, double x, double y)
{
    auto* c = new QCheckBox(parent);
    c->setGeometry(echelle::rect(x, y, 240, 255));
    return c;
}

// A clickable label for a check box's text, vertically centred on the same 255-high line as the
// box.
EtiquetteBouton* libelle(QWidget* parent, double x, double y, double largeur, const QFont& police)
{
    auto* l = new EtiquetteBouton(parent);
    l->setGeometry(echelle::rect(x, y, largeur, 255));
    l->setFont(police);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    colorer(l, echelle::couleur(0));
    return l;
}

} // namespace

// Order matters. construire makes every control before captions are set on them, and lire_liste
// runs before remplir_source, which leaves out the retained exercises. nommer_controles runs last
// and takes the lists' accessible names from their labels' texts as they then stand.
parametres::parametres(EtatCommun& e, QWidget* parent)
    : QDialog(
        parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , etat(e)
{
    // Fixed size, because every control below is placed at an absolute position within it.
    setFixedSize(echelle::taille(largeur_fenetre, hauteur_fenetre));
    setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25, true));
    colorer(this, Qt::black, echelle::couleur_bgr(0xC0C0C0));
    construire();
    placer();

    setWindowTitle(etat.texte_caption(240));
    btn_effacer->setText(etat.texte_caption(19));
    Btn_imprimer->setText(etat.texte_caption(24));
    Btn_ImprimerSelection->setText(etat.texte_caption(23));
    btn_nouveau->setText(etat.texte_caption(336));
    btn_apercu->setText(etat.texte_caption(660));
    btn_sauvegardes->setText(etat.texte_caption(950));
    Etiqu_Coche_MotPasse->setText(etat.texte_caption(258));
    Etiqu_Coche_MotPasseEleve->setText(etat.texte_caption(261));
    Etiqu_cocheImpression->setText(etat.texte_caption(267));
    Etiqu_Coche_Son->setText(etat.texte_caption(257));
    Etiqu_NomGroupe->setText(etat.texte_caption(242));

    lire_parametres();
    lire_liste();
    remplir_source();
    afficher_nombres();
    nommer_controles();
    Saisie_NomGroupe->setFocus();
}

void parametres::nommer_controles()
{
    const auto c = [this](int n) { return etat.texte_caption(n); };
    // Each control gets an accessible name and, where a second caption is given, a description.
    clavier::nommer(Btn_imprimer, c(24), c(271));
    clavier::nommer(Btn_ImprimerSelection, c(23), c(272));
    clavier::nommer(btn_effacer, c(19), c(344));
    clavier::nommer(btn_nouveau, c(336), c(270));
    clavier::nommer(btn_apercu, c(660), c(661));
    clavier::nommer(Btn_Ok, c(708), c(245));
    clavier::nommer(btn_sauvegardes, c(958), c(951));
    clavier::nommer(btn_ajouter, c(265));
    clavier::nommer(btn_retirer, c(266));
    clavier::nommer(Liste_source, etiqu_source->text(), c(259) + QLatin1Char(' ') + c(707));
    clavier::nommer(Liste_retenus, Etiqu_retenus->text(), c(260) + QLatin1Char(' ') + c(714));
    clavier::nommer(Saisie_NomGroupe, c(242), c(243));
    clavier::nommer(Coche_impression, c(267), c(268));
    clavier::nommer(Coche_motPasse, c(258), c(262));
    clavier::nommer(saisie_motPasse, c(721), c(944));
    clavier::nommer(saisie_confirmation, c(943), c(944));
    clavier::nommer(Coche_son, c(257), c(264));
    clavier::nommer(Coche_MotPasseEleve, c(261), c(263));
    // Top to bottom, left to right, as the window reads.
    clavier::ordre_tab({ Btn_imprimer, Btn_ImprimerSelection, btn_effacer, btn_nouveau, btn_apercu, Btn_Ok,
        Liste_source, Saisie_NomGroupe, btn_ajouter, btn_retirer, Liste_retenus, Coche_impression,
        saisie_motPasse, saisie_confirmation, Coche_motPasse, Coche_son, Coche_MotPasseEleve, btn_sauvegardes });
    // The check boxes' texts beside them are read with the boxes already: said once.
    for (QWidget* texte : { Etiqu_cocheImpression, Etiqu_Coche_MotPasse, Etiqu_Coche_Son, Etiqu_Coche_MotPasseEleve })
        clavier::taire(texte);
    clavier::nommer(Etiquette1, c(757));
    clavier::nommer(Etiquette2, c(758));
    clavier::lettres_acces({ Btn_imprimer, Btn_ImprimerSelection, btn_effacer, btn_nouveau, btn_apercu, btn_sauvegardes });
}

// Centres the window horizontally and puts 70% of the spare height above it. On a 1920x1080 screen
// at the origin, a 600x464 window gets x = 660 and y = int(0.7 × 616) = 431. std::max keeps the
// top on screen when the window is taller than the screen.
void parametres::placer()
{
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect r = ecran->geometry();
        // Lower than centred, as the design of the window has it.
        move(r.x() + (r.width() - width()) / 2, r.y() + std::max(0, int(0.7 * (r.height() - height()))));
    }
}

// A framed button: the Forme draws the frame over the full rectangle, and the label sits 15 units
// inside each edge, hence width and height less 30. The tip's caption is read by the lambda
// whenever conseil asks for it.
EtiquetteBouton* parametres::bouton(
    double x, double y, double largeur, double hauteur, const QFont& police, int tip)
{
    new Forme(this, x, y, largeur, hauteur);
    auto* b = new EtiquetteBouton(this);
    b->setGeometry(echelle::rect(x + 15, y + 15, largeur - 30, hauteur - 30));
    b->setFont(police);
    b->setAlignment(Qt::AlignCenter);
    b->setTextFormat(Qt::PlainText);
    colorer(b, texte_bouton);
    conseil->attacher(b, [this, tip]() { return etat.texte_caption(tip); });
    return b;
}

void parametres::construire()
{
    // The tip line along the bottom. conseil must exist before any call to bouton, since each
    // button attaches its tip to it.
    Etiqu_conseil = new QLabel(this);
    Etiqu_conseil->setGeometry(echelle::rect(120, 6600, 8760, 270));
    Etiqu_conseil->setAlignment(Qt::AlignCenter);
    Etiqu_conseil->setTextFormat(Qt::PlainText);
    colorer(Etiqu_conseil, echelle::couleur_bgr(0x000080));
    conseil = new LigneConseil(Etiqu_conseil);
    conseil->attacher_fond(this);
    conseil->attacher_fond(Etiqu_conseil);

    // The top row.
    const QFont arial = echelle::police(QStringLiteral("Arial"), 8.25);
    // Each button starts 120 after the previous one ends: 120 + 1620 + 120 = 1860 for the next.
    Btn_imprimer = bouton(120, 120, 1620, 330, arial, 271);
    Btn_ImprimerSelection = bouton(1860, 120, 1980, 330, arial, 272);
    btn_effacer = bouton(3960, 120, 1380, 330, arial, 344);
    btn_nouveau = bouton(5460, 120, 1380, 330, echelle::police(QStringLiteral("MS Sans Serif"), 8.25), 270);
    btn_apercu = bouton(6960, 120, 1320, 330, arial, 661);
    // The closing button shows 'x' and saves through valider rather than simply closing.
    Btn_Ok = bouton(8400, 120, 480, 330, echelle::police(QStringLiteral("Arial"), 12), 245);
    Btn_Ok->setText(QStringLiteral("x"));
    // Double lines join the four first buttons to the list they work on.
    for (double x : { 930.0, 2850.0, 4650.0, 6150.0 })
        for (double d : { -30.0, 30.0 })
            Forme::ligne(this, x + d, 450, x + d, 600);
    connect(Btn_imprimer, &EtiquetteBouton::clique, this, &parametres::imprimer_liste);
    connect(Btn_ImprimerSelection, &EtiquetteBouton::clique, this, &parametres::imprimer_selection);
    connect(btn_effacer, &EtiquetteBouton::clique, this, &parametres::effacer);
    connect(btn_nouveau, &EtiquetteBouton::clique, this, &parametres::nouvel_exercice);
    connect(btn_apercu, &EtiquetteBouton::clique, this, &parametres::voir_classe);
    connect(Btn_Ok, &EtiquetteBouton::clique, this, &parametres::valider);

    // The guide's page about this window, at the right end of the print option's line (the tip
    // line below grows upwards for long tips); F1 does the same.
    EtiquetteBouton* btn_guide
        = bouton(8400, 5610, 480, 300, echelle::police(QStringLiteral("Arial"), 12, true), 974);
    btn_guide->setObjectName(QStringLiteral("btn_guide"));
    btn_guide->setText(etat.texte_caption(973));
    clavier::nommer(btn_guide, etat.texte_caption(975), etat.texte_caption(974));
    connect(btn_guide, &EtiquetteBouton::clique, this,
        [this]() { ouvrir_guide(etat, this, guide::page_reglages); });
    aide_f1(etat, this, guide::page_reglages);

    // The backups, beside the guide's button.
    btn_sauvegardes = bouton(5460, 5610, 2820, 300, arial, 951);
    btn_sauvegardes->setObjectName(QStringLiteral("btn_sauvegardes"));
    connect(btn_sauvegardes, &EtiquetteBouton::clique, this, &parametres::ouvrir_sauvegardes);

    // Both attach tips to conseil, so they run after it is made.
    construire_listes();
    construire_options();
}

void parametres::construire_options()
{
    // The group's name, in its frame on the left of the middle band.
    new Forme(this, 120, 2760, 3480, 270);
    Etiqu_NomGroupe = new QLabel(this);
    Etiqu_NomGroupe->setGeometry(echelle::rect(135, 2775, 3450, 240));
    Etiqu_NomGroupe->setAlignment(Qt::AlignCenter);
    conseil->attacher(Etiqu_NomGroupe, [this]() { return etat.texte_caption(243); });
    Saisie_NomGroupe = new QLineEdit(this);
    Saisie_NomGroupe->setGeometry(echelle::rect(120, 3060, 3480, 330));
    Saisie_NomGroupe->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));
    Saisie_NomGroupe->setValidator(new Validateur1252(Saisie_NomGroupe));
    colorer(Saisie_NomGroupe, texte_bouton, echelle::couleur(15));

    const QFont police = font();
    Coche_impression = case_a_cocher(this, 120, 5640);
    // Printing and sound start ticked, and lire_parametres does not touch these two boxes.
    Coche_impression->setChecked(true);
    Etiqu_cocheImpression = libelle(this, 390, 5640, 5000, police);

    // The teacher password is never shown: a new one is typed twice, both boxes showing dots.
    saisie_motPasse = new QLineEdit(this);
    saisie_motPasse->setGeometry(echelle::rect(120, 5940, 2280, 300));
    saisie_confirmation = new QLineEdit(this);
    saisie_confirmation->setGeometry(echelle::rect(120, 6255, 2280, 270));
    saisie_confirmation->setPlaceholderText(etat.texte_caption(943));
    for (QLineEdit* boite : { saisie_motPasse, saisie_confirmation }) {
        // At most 20 characters, shown as dots and limited to what Validateur1252 accepts.
        boite->setMaxLength(20);
        boite->setEchoMode(QLineEdit::Password);
        boite->setValidator(new Validateur1252(boite));
        colorer(boite, echelle::couleur_bgr(0xFF0000), echelle::couleur(15));
    }
    etiqu_motPasse = new QLabel(this);
    etiqu_motPasse->setGeometry(echelle::rect(2430, 5910, 480, 345));
    etiqu_motPasse->setAlignment(Qt::AlignCenter);
    etiqu_motPasse->setFont(echelle::police(QStringLiteral("Wingdings"), 18));
    etiqu_motPasse->setText(echelle::caractere_wingdings(239));
    Coche_motPasse = case_a_cocher(this, 2940, 5955);
    Etiqu_Coche_MotPasse = libelle(this, 3210, 5955, 2850, police);
    Coche_son = case_a_cocher(this, 6120, 5955);
    Coche_son->setChecked(true);
    Etiqu_Coche_Son = libelle(this, 6390, 5955, 2490, police);
    Coche_MotPasseEleve = case_a_cocher(this, 2940, 6270);
    Etiqu_Coche_MotPasseEleve = libelle(this, 3210, 6270, 2850, police);
    // The password controls start hidden; lire_parametres shows them when the stored parameters
    // have mot_passe_maitre set.
    montrer_mot_passe(false);

    // A click on a check box's text works the box, as its own text would.
    const std::pair<QCheckBox*, EtiquetteBouton*> paires[]
        = { { Coche_impression, Etiqu_cocheImpression }, { Coche_motPasse, Etiqu_Coche_MotPasse },
              { Coche_son, Etiqu_Coche_Son }, { Coche_MotPasseEleve, Etiqu_Coche_MotPasseEleve } };
    for (const auto& [coche, texte] : paires) {
        // QCheckBox::click toggles the box and emits clicked, so a click on Etiqu_Coche_MotPasse
        // also shows or hides the password controls.
        connect(texte, &EtiquetteBouton::clique, coche, &QCheckBox::click);
        clavier::encadrer_avec(coche, texte);
    }
    // The handler is tied to clicked, not toggled. setChecked in lire_parametres emits no clicked,
    // which is why lire_parametres calls montrer_mot_passe itself.
    connect(Coche_motPasse, &QCheckBox::clicked, this, [this](bool coche) { montrer_mot_passe(coche); });
    for (QLineEdit* boite : { saisie_motPasse, saisie_confirmation })
        conseil->attacher(boite, [this]() { return etat.texte_caption(944); });

    conseil->attacher(Etiqu_cocheImpression, [this]() { return etat.texte_caption(268); });
    conseil->attacher(Etiqu_Coche_MotPasse, [this]() { return etat.texte_caption(262); });
    conseil->attacher(Etiqu_Coche_MotPasseEleve, [this]() { return etat.texte_caption(263); });
    conseil->attacher(Etiqu_Coche_Son, [this]() { return etat.texte_caption(264); });
}

// Shows or hides the two password boxes, their symbol, and Coche_MotPasseEleve with its text, all
// together.
void parametres::montrer_mot_passe(bool visible)
{
    etiqu_motPasse->setVisible(visible);
    saisie_motPasse->setVisible(visible);
    saisie_confirmation->setVisible(visible);
    // Hiding also unticks Coche_MotPasseEleve, so a hidden option is saved unticked.
    Coche_MotPasseEleve->setVisible(visible);
    Etiqu_Coche_MotPasseEleve->setVisible(visible);
    // The password stays in its box while hidden; only saving drops it.
    if (!visible)
        Coche_MotPasseEleve->setChecked(false);
}

// Full path of the group's parameter file, as fichiers::chercher finds it in the groups folder.
QString parametres::chemin_parametres() const
{
    return fichiers::chercher(etat.chemin_groupes, nom_fichier_parametres(etat.num_classe));
}

void parametres::lire_parametres()
{
    // The default name goes in first, so it stays when the file is missing or its name is blank.
    Saisie_NomGroupe->setText(nom_classe_defaut(etat.texte_caption(110), etat.num_classe));
    const std::optional<ParametresClasse> p = ::lire_parametres(etat.chemin_groupes, etat.num_classe);
    if (!p)
        return;
    if (non_blanc(p->nom))
        Saisie_NomGroupe->setText(p->nom);
    Coche_motPasse->setChecked(p->mot_passe_maitre);
    // The stored password stays as it is until a new one is typed: never shown, not even as
    // dots (its length would show).
    garde_actif = p->mot_passe_maitre;
    // The stored password is kept only while it is in force. The boxes stay empty, and the
    // placeholder alone tells that a password exists.
    mot_passe_stocke = p->mot_passe_maitre ? p->mot_passe : QString();
    saisie_motPasse->clear();
    saisie_confirmation->clear();
    saisie_motPasse->setPlaceholderText(garde_actif ? etat.texte_caption(635) : QString());
    montrer_mot_passe(p->mot_passe_maitre);
    // Ticked only when both are set in the file.
    Coche_MotPasseEleve->setChecked(p->mot_passe_maitre && p->mot_passe_eleves);
}

// True when a password is stored and nothing was typed in either box; saving then keeps the stored
// one.
bool parametres::mot_passe_garde() const
{
    return garde_actif && saisie_motPasse->text().isEmpty() && saisie_confirmation->text().isEmpty();
}

bool parametres::ecrire_parametres()
{
    ParametresClasse p;
    p.nom = Saisie_NomGroupe->text();
    p.mot_passe_maitre = Coche_motPasse->isChecked();
    // Three cases: no password when the box is unticked, the stored one when it is kept, otherwise
    // the newly typed text.
    p.mot_passe
        = !p.mot_passe_maitre ? QString() : (mot_passe_garde() ? mot_passe_stocke : saisie_motPasse->text());
    p.mot_passe_eleves = Coche_MotPasseEleve->isChecked();
    // A mismatch is checked only for a newly typed password. With a stored password, typing only
    // in the confirmation box makes mot_passe_garde false and compares "" with that text, so the
    // message appears.
    if (p.mot_passe_maitre && !mot_passe_garde() && saisie_motPasse->text() != saisie_confirmation->text()) {
        boite_message(this, etat.texte_caption(942), etat.texte_caption(240), Icone::Exclamation, Boutons::Ok);
        saisie_confirmation->clear();
        saisie_motPasse->setFocus();
        saisie_motPasse->selectAll();
        return false;
    }
    QString erreur;
    // On failure caption 589 is shown with the error text, and the window stays open.
    if (!::ecrire_parametres(etat.chemin_groupes, etat.num_classe, p, etat.texte_caption(110), &erreur)) {
        boite_message(this,
            etat.texte_caption(589) + etat.fin_ligne + erreur,
            etat.texte_caption(240), Icone::Exclamation, Boutons::Ok);
        return false;
    }
    return true;
}

// && stops at the first failure: when the parameters cannot be written, the list is not written
// either and the window stays open.
void parametres::valider()
{
    // The parameter file is written first: when the list then fails, the teacher is told that
    // the name and passwords are saved and the list and options are not.
    if (ecrire_parametres() && ecrire_liste(etat.texte_caption(630)))
        accept();
}

// mis_de_cote, when not zero, is reported at most once per window, however often it is shown.
void parametres::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (mis_de_cote == 0 || mis_de_cote_signales)
        return;
    // Once for the window, once it is on screen.
    mis_de_cote_signales = true;
    // Posted with a zero delay, so the message box opens after the window is on screen, over it.
    QTimer::singleShot(0, this, [this]() {
        boite_message(this, etat.texte_caption(632) + QLatin1Char(' ') + QString::number(mis_de_cote),
            etat.texte_caption(240), Icone::Information, Boutons::Ok);
    });
}

void parametres::ouvrir_sauvegardes()
{
    RetourBouton retour(btn_sauvegardes);
    // Modal: exec returns only when the backups window closes.
    sauvegardes fenetre(etat, this);
    fenetre.exec();
    // A restore may have changed this class: what the window shows is read again.
    lire_parametres();
    // relire_listes refreshes both exercise lists after a possible restore.
    relire_listes();
}

void parametres::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        // Escape closes the window without saving anything.
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Alt+Enter is left to QDialog's own handling.
        if (e->modifiers() & Qt::AltModifier)
            break;
        // On a list's line, Enter does what a double-click does; anywhere else it confirms.
        if (Liste_source->hasFocus() && Liste_source->currentItem())
            modifier_exercice();
        else if (Liste_retenus->hasFocus() && Liste_retenus->currentItem())
            voir_exercice();
        else
            valider();
        return;
    default:
        break;
    }
    // Every key not handled above goes to QDialog.
    QDialog::keyPressEvent(e);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "bilan.h"

#include "common/accord.h"
#include "common/documents.h"
#include "common/etat_commun.h"
#include "common/guide.h"
#include "fichier_resultats.h"
#include "resultats_en_attente.h"
#include "journal.h"
#include "ligne_resultat.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/messages.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QStyle>

namespace {

// Width in characters of the field under each sort arrow.
constexpr int largeurs_champs[7] = { 8, 45, 4, 4, 4, 4, 4 };

// The resting colour of every label button and sort arrow: trier, imprimer and effacer recolour
// one to show it chosen or pressed, then set it back to this colour.
const QColor bleu_fonce = echelle::couleur(1);

// The hourglass while the list or the log is worked on.
class Sablier {
public:
    // processEvents after setting the cursor lets the hourglass appear before the blocking work
    // begins, since no events are handled while it runs.
    Sablier()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents();
    }
    // Pending events, such as repainting the refilled list, are handled before the cursor returns.
    // Each Sablier pushes one override cursor and pops one, so its lifetime is the block it lives
    // in.
    ~Sablier()
    {
        QApplication::processEvents();
        QApplication::restoreOverrideCursor();
    }
    // Copying is forbidden because a copy would restore the override cursor a second time.
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};

// A centred, dark blue label button at `place`, owned by `parent`.
EtiquetteBouton* bouton_etiquette(QWidget* parent, const QRect& place, const QFont& police)
{
    auto* b = new EtiquetteBouton(parent);
    b->setGeometry(place);
    b->setFont(police);
    b->setAlignment(Qt::AlignCenter);
    colorer(b, bleu_fonce);
    return b;
}

} // namespace

// Without a close box in the title bar, the window closes only through btn_quitter or Escape, and
// both go to quitter.
bilan::bilan(EtatCommun& e, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , etat(e)
{
    setWindowTitle(etat.texte_caption(800));
    colorer(this, Qt::black, echelle::couleur_bgr(0x808080));
    construire();
    aide_f1(etat, this, guide::page_resultats);

    // The texts are set after construire has made the controls. Etiqu_nom must have its text
    // before nommer_controles, which reuses it.
    btn_effacer->setText(etat.texte_caption(19));
    Btn_imprimer->setText(etat.texte_caption(13));
    btn_annuler->setText(etat.texte_caption(11));
    Etiqu_nom->setText(etat.texte_caption(313) + QStringLiteral(" : ") + etat.nom_eleve);
    // The window is read as whose results it shows.
    setAccessibleName(etat.texte_caption(755).arg(etat.nom_eleve));
    Etiqu_libelle->setText(etat.texte_caption(830));
    support_titre->definir_titre(etat.texte_caption(800));

    // screen() can be null before the window is shown, so the primary screen is used instead. When
    // there is neither, the geometry is left unchanged.
    if (const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(ecran->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    // This needs the panel size set in construire. resizeEvent does the same placing again after
    // every resize.
    placer_panneaux();
    support_titre->setVisible(true);

    lire_resultats();
    nommer_controles();
    liste_bilan->setFocus();
}

void bilan::nommer_controles()
{
    // A shorthand for the caption texts used below.
    const auto c = [this](int n) { return etat.texte_caption(n); };
    // The list's keys first, for a teacher without a mouse, then the mouse's.
    clavier::nommer(liste_bilan, Etiqu_nom->text(), c(730) + QLatin1Char(' ') + c(720));
    // The seven arrows take captions 700 to 706 as names and share hint 315.
    for (int i = 0; i < 7; ++i)
        clavier::nommer(btn_trier[i], c(700 + i), c(315));
    clavier::nommer(Btn_imprimer, c(13), c(321));
    clavier::nommer(btn_effacer, c(19), c(322));
    clavier::nommer(btn_annuler, c(966), c(980));
    clavier::nommer(btn_quitter, c(323));
    clavier::nommer(Etiqu_conseil, c(725), c(726));
    // The column headings read as words, without the bars and blanks that line them up.
    QStringList titres = c(830).split(QLatin1Char('|'));
    for (QString& t : titres)
        t = t.trimmed();
    titres.removeAll(QString());
    Etiqu_libelle->setAccessibleName(titres.join(QStringLiteral(", ")));
    // Tab moves from the list to print, delete and undo, then through the seven arrows, and ends
    // on the close button.
    QList<QWidget*> ordre { liste_bilan, Btn_imprimer, btn_effacer, btn_annuler };
    for (EtiquetteBouton* b : btn_trier)
        ordre << b;
    ordre << btn_quitter;
    clavier::ordre_tab(ordre);
    clavier::lettres_acces({ Btn_imprimer, btn_effacer });
}

void bilan::construire()
{
    support_titre = new BandeTitre(this);

    Support_bilan = new QWidget(this);
    Support_bilan->resize(echelle::taille(9195, 5775));
    colorer(Support_bilan, Qt::black, echelle::couleur_bgr(0xC0C0C0));

    Etiqu_nom = new QLabel(Support_bilan);
    Etiqu_nom->setGeometry(echelle::rect(360, 180, 7275, 435));
    Etiqu_nom->setFont(echelle::police(QStringLiteral("Arial"), 18, true));
    // A pupil's name is shown as typed, never read as markup.
    Etiqu_nom->setTextFormat(Qt::PlainText);
    colorer(Etiqu_nom, echelle::couleur(0));

    btn_quitter = bouton_etiquette(
        Support_bilan, echelle::rect(8580, 270, 435, 315), echelle::police(QStringLiteral("Arial"), 12));
    btn_quitter->setText(QStringLiteral("x"));
    Forme4 = new Forme(Support_bilan, 8580, 270, 435, 315);
    connect(btn_quitter, &EtiquetteBouton::clique, this, &bilan::quitter);

    // These are only starting rectangles. aligner_colonnes later replaces each arrow's left edge
    // and width from the list's font, and keeps only the top and the height.
    const double gauches[7] = { 120, 1080, 5880, 6420, 6960, 7500, 7980 };
    const double largeurs[7] = { 795, 4635, 435, 435, 435, 435, 375 };
    for (int i = 0; i < 7; ++i) {
        btn_trier[i] = bouton_etiquette(Support_bilan, echelle::rect(gauches[i], 660, largeurs[i], 240),
            echelle::police(QStringLiteral("Wingdings"), 13.5));
        btn_trier[i]->setText(echelle::caractere_wingdings(0xF2));
        // Each arrow captures its own index, so arrow i sorts on column i.
        connect(btn_trier[i], &EtiquetteBouton::clique, this, [this, i]() { trier(i); });
    }

    const QFont fixe = echelle::police(QStringLiteral("Courier New"), 8.25);
    Etiqu_libelle = new QLabel(Support_bilan);
    Etiqu_libelle->setGeometry(echelle::rect(180, 900, 8895, 255));
    Etiqu_libelle->setFont(fixe);
    Etiqu_libelle->setFrameShape(QFrame::Box);
    Etiqu_libelle->setLineWidth(1);
    Etiqu_libelle->setMargin(0);
    Etiqu_libelle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Etiqu_libelle->setTextFormat(Qt::PlainText);
    colorer(Etiqu_libelle, echelle::couleur(0));

    liste_bilan = new ListeSansCourant(Support_bilan);
    liste_bilan->setGeometry(echelle::rect(120, 1140, 8955, 3810));
    liste_bilan->setFont(fixe);
    // Extended selection lets Shift and Ctrl choose several lines for printing or deleting.
    // Because the font is fixed and lines never wrap, every item has the same height.
    liste_bilan->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste_bilan->setWordWrap(false);
    liste_bilan->setUniformItemSizes(true);
    colorer(liste_bilan, bleu_fonce, echelle::couleur_bgr(0xC0C0C0));

    const QFont police_boutons = echelle::police(QStringLiteral("MS Sans Serif"), 8.25);
    Btn_imprimer = bouton_etiquette(Support_bilan, echelle::rect(180, 5160, 1095, 255), police_boutons);
    Forme1[0] = new Forme(Support_bilan, 180, 5160, 1095, 255);
    connect(Btn_imprimer, &EtiquetteBouton::clique, this, &bilan::imprimer);
    btn_effacer = bouton_etiquette(Support_bilan, echelle::rect(1440, 5160, 1095, 255), police_boutons);
    Forme1[1] = new Forme(Support_bilan, 1440, 5160, 1095, 255);
    connect(btn_effacer, &EtiquetteBouton::clique, this, &bilan::effacer);
    btn_annuler = bouton_etiquette(Support_bilan, echelle::rect(2700, 5160, 1095, 255), police_boutons);
    Forme_annuler = new Forme(Support_bilan, 2700, 5160, 1095, 255);
    connect(btn_annuler, &EtiquetteBouton::clique, this, &bilan::annuler_effacement);

    // The tip line overlaps the place of the undo button. montrer_annuler narrows it whenever that
    // button is shown. A click empties it.
    Etiqu_conseil = new EtiquetteBouton(Support_bilan);
    Etiqu_conseil->setGeometry(echelle::rect(2760, 5130, 5895, 465));
    Etiqu_conseil->setAlignment(Qt::AlignCenter);
    Etiqu_conseil->setWordWrap(true);
    Etiqu_conseil->setFont(echelle::police(QStringLiteral("Arial"), 8.25));
    Etiqu_conseil->setTextFormat(Qt::PlainText);
    colorer(Etiqu_conseil, echelle::couleur(4));
    connect(Etiqu_conseil, &EtiquetteBouton::clique, Etiqu_conseil, &QLabel::clear);

    conseil = new LigneConseil(Etiqu_conseil);
    conseil->attacher_fond(this);
    conseil->attacher_fond(Support_bilan);
    // The column headings get an empty tip. Every other tip is a lambda, so the caption is read
    // each time the tip is shown.
    conseil->attacher(Etiqu_libelle, QStringLiteral(""));
    for (EtiquetteBouton* fleche : btn_trier)
        conseil->attacher(fleche, [this]() { return etat.texte_caption(315); });
    conseil->attacher(liste_bilan, [this]() { return etat.texte_caption(320); });
    // Both the list and its viewport get the tip, because the mouse over the items reaches the
    // viewport and not the list itself.
    conseil->attacher(liste_bilan->viewport(), [this]() { return etat.texte_caption(320); });
    conseil->attacher(Btn_imprimer, [this]() { return etat.texte_caption(321); });
    conseil->attacher(btn_effacer, [this]() { return etat.texte_caption(322); });
    conseil->attacher(btn_annuler, [this]() { return etat.texte_caption(980); });
    // Nothing can be undone yet, so the undo button starts hidden and the tip line gets the full
    // width.
    montrer_annuler(false);
    conseil->attacher(btn_quitter, [this]() { return etat.texte_caption(323); });

    // This must come last: the measurements need the list, the heading and the arrows with their
    // final fonts.
    aligner_colonnes();
}

void bilan::aligner_colonnes()
{
    liste_bilan->ensurePolished();
    Etiqu_libelle->ensurePolished();
    // Where the list draws the first character of its items.
    const int marge
        = liste_bilan->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste_bilan) + 1;
    const int x_texte = liste_bilan->x() + liste_bilan->viewport()->x() + marge;

    // The heading's text is indented to that same x. If the label's frame starts to the right of
    // it, the label moves left by the difference and gets no indent. Example: text at 125, label
    // at 120, frame 1 gives an indent of 4.
    const int retrait = x_texte - Etiqu_libelle->x() - Etiqu_libelle->frameWidth();
    if (retrait < 0)
        Etiqu_libelle->move(Etiqu_libelle->x() + retrait, Etiqu_libelle->y());
    Etiqu_libelle->setIndent(std::max(retrait, 0));

    const QFontMetricsF mesure(liste_bilan->font());
    // In a fixed-pitch font every character is as wide as '0'. An arrow over a field starting at
    // 1-based character column c therefore starts c−1 characters in. Example: c = 10 and 7 px per
    // character put the left edge at x_texte + 63; an 8-character field is 56 px wide.
    for (int i = 0; i < 7; ++i) {
        const double debut = mesure.horizontalAdvance(QString(colonnes_tri[i] - 1, QLatin1Char('0')));
        const double largeur = mesure.horizontalAdvance(QString(largeurs_champs[i], QLatin1Char('0')));
        QRect place = btn_trier[i]->geometry();
        place.setLeft(x_texte + qRound(debut));
        place.setWidth(qRound(largeur));
        btn_trier[i]->setGeometry(place);
    }
}

// The panel is centred across. Three quarters of the spare height go above it, with a floor at 0.
// Example: a 1000 px window and an 800 px panel leave 150 px above and 50 below. The title band
// goes on top of the panel.
void bilan::placer_panneaux()
{
    const QSize zone = size();
    const QSize panneau = Support_bilan->size();
    Support_bilan->move(
        (zone.width() - panneau.width()) / 2, std::max(0, int(0.75 * (zone.height() - panneau.height()))));
    support_titre->placer_au_dessus(Support_bilan);
}

void bilan::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    placer_panneaux();
}

void bilan::lire_resultats()
{
    // Both views are emptied before the bytes they point into are released by resetting `fichier`.
    liste_bilan->clear();
    montrees.clear();
    hors_liste.clear();
    fichier = {};
    auto lu = ::lire_octets_resultats(etat.chemin_resultats());
    // When the file cannot be read, everything stays empty.
    if (!lu)
        return;
    fichier = std::move(*lu);
    montrees = fichier.lignes;
    // trier(0) also sets colonne_courante back to 0. Callers that want to keep another sort save
    // the column first and sort again afterwards.
    trier(0);
}

void bilan::trier(int i)
{
    colonne_courante = i;
    for (EtiquetteBouton* fleche : btn_trier)
        colorer(fleche, bleu_fonce);
    colorer(btn_trier[i], echelle::couleur(4));
    {
        Sablier sablier;
        // List row k always shows montrees[k]. effacer depends on this when it takes the bytes of
        // the selected rows. Lines that trier_liste leaves out go to hors_liste.
        montrees = trier_liste(montrees, colonnes_tri[std::size_t(i)], &hors_liste);
        liste_bilan->clear();
        liste_bilan->addItems(en_texte(montrees));
        // Read by a screen reader as a sentence, not as padded columns between bars.
        const QString modele = etat.texte_caption(723);
        // The month names are the caption's words, split on spaces with empty parts skipped.
        const QStringList mois = etat.texte_caption(724).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int k = 0; k < liste_bilan->count(); ++k) {
            QListWidgetItem* ligne = liste_bilan->item(k);
            ligne->setData(Qt::AccessibleTextRole, ligne_en_mots(ligne->text(), modele, mois));
        }
        // Results of this computer not yet in the file: shown after it, marked, and left out of
        // printing and deleting (they are not in the file yet).
        const QString marque = etat.texte_caption(596);
        // Pending lines are added after every file line. Their rows therefore come after all the
        // indexes of montrees.
        for (const QString& l : attente::envoi().carnet().lignes_de(etat.chemin_resultats())) {
            auto* ligne = new QListWidgetItem(l + QLatin1Char(' ') + marque, liste_bilan);
            // With only ItemIsEnabled, a pending row cannot be selected. Printing and deleting see
            // file lines only, and a selected row's index always falls inside montrees.
            ligne->setFlags(Qt::ItemIsEnabled);
            ligne->setForeground(QColor(128, 128, 128));
            ligne->setData(Qt::AccessibleTextRole, ligne_en_mots(l, modele, mois) + QLatin1Char(' ') + marque);
        }
    }
    Etiqu_libelle->setText(etat.texte_caption(830));
}

void bilan::rien_de_choisi()
{
    boite_message(this, etat.texte_caption(317), etat.texte_caption(313), Icone::Information, Boutons::Ok);
}

void bilan::imprimer()
{
    colorer(Btn_imprimer, echelle::couleur(13));
    if (!selection_presente(liste_bilan)) {
        rien_de_choisi();
    } else {
        // The selected lines are collected in row order, that is, in the current sort.
        QStringList choisies;
        for (int k = 0; k < liste_bilan->count(); ++k)
            if (liste_bilan->item(k)->isSelected())
                choisies << liste_bilan->item(k)->text();
        QString erreur;
        bool ecrit;
        qsizetype ajoutees = 0;
        {
            Sablier sablier;
            ecrit = ajouter_bloc_resultats(etat, choisies, &erreur, &ajoutees);
        }
        if (!ecrit) {
            // Nothing reached the log, or not all of it: the teacher may try again.
            boite_message(this, etat.texte_caption(590) + etat.fin_ligne + erreur, etat.texte_caption(313),
                Icone::Exclamation, Boutons::Ok);
        } else {
            // The button stays, and the keys on it: a second press adds nothing already there.
            QString compte = ajoutees == 0 ? etat.texte_caption(739)
                : ajoutees == 1            ? etat.texte_caption(748)
                                           : etat.texte_caption(747).arg(ajoutees);
            if (ajoutees < choisies.size())
                compte += QLatin1Char(' ') + etat.texte_caption(749).arg(choisies.size() - ajoutees);
            Etiqu_conseil->setText(compte);
            clavier::annoncer(this, compte);
        }
    }
    colorer(Btn_imprimer, bleu_fonce);
}

void bilan::effacer()
{
    colorer(btn_effacer, echelle::couleur(13));
    // Events are handled here so the pressed colour appears before the confirmation box takes
    // over.
    QApplication::processEvents();
    if (!selection_presente(liste_bilan)) {
        rien_de_choisi();
    } else if (demander_accord(etat, this, etat.texte_caption(318))) {
        // The chosen lines' own bytes, as the file holds them.
        QByteArrayList choisies;
        for (int k = 0; k < liste_bilan->count(); ++k)
            if (liste_bilan->item(k)->isSelected())
                choisies << montrees[k].toByteArray();
        // This is every line this window read, shown or not. It is the base for the check after
        // deleting.
        const qsizetype lues = montrees.size() + hors_liste.size();
        // The file is read again under its lock and loses exactly these lines: lines another
        // computer added since this window read it stay.
        QString erreur;
        qsizetype restantes = 0;
        LignesEffacees trace;
        if (!effacer_lignes_resultats(etat.chemin_resultats(), choisies, &erreur, &restantes, &trace)) {
            boite_message(this, etat.texte_caption(589) + etat.fin_ligne + erreur, etat.texte_caption(313),
                Icone::Exclamation, Boutons::Ok);
        } else {
            // The undo trace is replaced only after a deletion succeeds. After a failure, the
            // earlier trace and its button stay.
            derniere_suppression = std::move(trace);
            montrer_annuler(!derniere_suppression.vide());
            // Example: 20 lines read and 3 deleted should leave 17. If another computer added 2
            // meanwhile, 19 remain and the teacher is told.
            if (restantes != lues - choisies.size())
                boite_message(this, etat.texte_caption(690), etat.texte_caption(313), Icone::Information,
                    Boutons::Ok);
        }
        // Show the file as it is now, in the order chosen.
        const int colonne = colonne_courante;
        lire_resultats();
        if (colonne != 0)
            trier(colonne);
    }
    QApplication::processEvents();
    colorer(btn_effacer, bleu_fonce);
}

void bilan::montrer_annuler(bool visible)
{
    btn_annuler->setVisible(visible);
    Forme_annuler->setVisible(visible);
    // The tip line gives the button its room.
    Etiqu_conseil->setGeometry(visible ? echelle::rect(3960, 5130, 4695, 465) : echelle::rect(2760, 5130, 5895, 465));
}

void bilan::annuler_effacement()
{
    // There is nothing to undo, so nothing happens.
    if (derniere_suppression.vide())
        return;
    QString erreur;
    if (!::annuler_effacement(etat.chemin_resultats(), derniere_suppression, &erreur)) {
        boite_message(this, etat.texte_caption(967) + etat.fin_ligne + erreur, etat.texte_caption(313),
            Icone::Exclamation, Boutons::Ok);
        // After a failure the trace is kept, so the teacher can try again.
        return;
    }
    derniere_suppression = LignesEffacees();
    montrer_annuler(false);
    // The sort column is saved and restored exactly as in effacer.
    const int colonne = colonne_courante;
    lire_resultats();
    if (colonne != 0)
        trier(colonne);
    liste_bilan->setFocus();
}

void bilan::quitter()
{
    reject();
}

void bilan::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // Escape closes the window the same way as the close button.
    case Qt::Key_Escape:
        quitter();
        return;
    case Qt::Key_Delete:
        // On the list, the key of every file manager: the chosen lines, after the confirmation.
        if (liste_bilan->hasFocus() && e->modifiers() == Qt::NoModifier) {
            effacer();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No default button here: the one that could be one deletes.
        return;
    case Qt::Key_Z:
        // Only Ctrl alone counts. Z with other modifiers goes on to QDialog.
        if (e->modifiers() == Qt::ControlModifier) {
            annuler_effacement();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

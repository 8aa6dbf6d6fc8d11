/*
 * Runs the main window, where a group and a pupil are chosen. It builds a title strip and a names
 * panel. The panel holds a grid of pupil cells, the previous and next arrows and the group list.
 * It loads the chosen group's file and colours each cell by its Aspect. One shared index,
 * eleve_choisi, designates the cell that the edit box, the Delete, F5 and F6 keys and the exercise
 * or results actions work on; -1 means none. Keys reach touche through an application-wide event
 * filter. demarrer must run before use: it sets the paths every file access relies on, creates the
 * folders and loads the first group.
 */
#include "choix_elv.h"

#include "common/accord.h"
#include "common/c_fic.h"
#include "common/demarrage.h"
#include "common/etat_commun.h"
#include "common/splash.h"
#include "groups/route.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/fichiers.h"
#include "platform/messages.h"
#include "results/bilan.h"
#include "results/bilanjr.h"
#include "results/journal.h"
#include "settings/parametres.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>

namespace {

// Longest name the edit box takes; setMaxLength cuts a longer paste to this length.
constexpr int longueur_saisie = 14;

// Repaints what a handler has just changed, without taking the user's next click yet.
void rafraichir()
{
    // Excluding user input keeps a queued click or key from running another handler in the middle
    // of this one. Paints still go through, so a colour set just before shows before a modal box
    // blocks.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// Both panels are built hidden; demarrer places and shows them.
Choix_elv::Choix_elv(EtatCommun& e, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , etat(e)
{
    colorer(this, Qt::black, echelle::couleur(8));
    // Keys go to the window itself when no control wants them (not to the group list).
    setFocusPolicy(Qt::ClickFocus);
    construire_titre();
    construire_noms();
    // The filter is installed last, once every control that touche uses exists.
    qApp->installEventFilter(this);
}

Choix_elv::~Choix_elv()
{
    qApp->removeEventFilter(this);
}

void Choix_elv::construire_titre()
{
    support_titre = new BandeTitre(this);
    dessin_logo = new EtiquetteBouton(support_titre);
    connect(dessin_logo, &EtiquetteBouton::clique, this, &Choix_elv::a_propos);
}

void Choix_elv::construire_noms()
{
    // Sizes and positions are given in twips, and echelle turns them into pixels.
    support_noms = new QWidget(this);
    colorer(support_noms, Qt::black, echelle::couleur(7));
    support_noms->resize(echelle::taille(9435, 5835));
    support_noms->setVisible(false);

    btn_quitter = new EtiquetteBouton(support_noms);
    btn_quitter->setText(QStringLiteral("x"));
    btn_quitter->setFont(echelle::police(QStringLiteral("Arial"), 12));
    btn_quitter->setAlignment(Qt::AlignCenter);
    btn_quitter->setGeometry(echelle::rect(8760, 270, 435, 315));
    colorer(btn_quitter, echelle::couleur(1));
    // The Forme drawn on the same rectangle frames the quit button.
    new Forme(support_noms, 8760, 270, 435, 315);
    connect(btn_quitter, &EtiquetteBouton::clique, this, &Choix_elv::quitter);

    const QFont fleches = echelle::police(QStringLiteral("Wingdings"), 18);
    btn_classePrecedente = new EtiquetteBouton(support_noms);
    btn_classePrecedente->setText(echelle::caractere_wingdings(239));
    btn_ClasseSuivante = new EtiquetteBouton(support_noms);
    btn_ClasseSuivante->setText(echelle::caractere_wingdings(240));
    for (EtiquetteBouton* fleche : { btn_classePrecedente, btn_ClasseSuivante }) {
        fleche->setFont(fleches);
        fleche->setAlignment(Qt::AlignCenter);
        colorer(fleche, echelle::couleur(1));
    }
    // The previous-group arrow sits 60 twips inside its frame, centred in it.
    btn_classePrecedente->setGeometry(echelle::rect(240, 210, 300, 360));
    btn_ClasseSuivante->setGeometry(echelle::rect(4140, 210, 420, 360));
    new Forme(support_noms, 180, 210, 420, 360);
    new Forme(support_noms, 4140, 210, 420, 360);
    // Each pair of lines draws a cross over one arrow's frame. charger_classe shows a cross when
    // its arrow cannot move.
    Ligne1 = Forme::ligne(support_noms, 180, 210, 600, 570);
    Ligne2 = Forme::ligne(support_noms, 180, 570, 600, 210);
    Ligne3 = Forme::ligne(support_noms, 4140, 210, 4560, 570);
    Ligne4 = Forme::ligne(support_noms, 4140, 570, 4560, 210);
    connect(btn_classePrecedente, &EtiquetteBouton::clique, this, &Choix_elv::classe_precedente);
    connect(btn_ClasseSuivante, &EtiquetteBouton::clique, this, &Choix_elv::classe_suivante);

    Liste_classes = new QComboBox(support_noms);
    Liste_classes->setEditable(false);
    Liste_classes->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 9.75, true));
    Liste_classes->setGeometry(echelle::rect(660, 210, 3435, 360));
    // changer_classe takes the position chosen in the list as the group number.
    connect(Liste_classes, &QComboBox::activated, this, &Choix_elv::changer_classe);

    Etiqu_classe = new EtiquetteBouton(support_noms);
    Etiqu_classe->setText(echelle::caractere_wingdings(0x34));
    Etiqu_classe->setFont(echelle::police(QStringLiteral("Wingdings"), 13.5));
    Etiqu_classe->setAlignment(Qt::AlignCenter);
    Etiqu_classe->setFrameStyle(QFrame::Box | QFrame::Plain);
    Etiqu_classe->setGeometry(echelle::rect(4620, 210, 420, 360));
    colorer(Etiqu_classe, echelle::couleur(1));
    connect(Etiqu_classe, &EtiquetteBouton::clique, this, &Choix_elv::parametres_classe);

    const QFont police_noms = echelle::police(QStringLiteral("MS Sans Serif"), 13.5, true);
    const double colonnes[4] = { 180, 2400, 4800, 7020 };
    for (int i = 0; i < nombre_eleves; ++i) {
        auto* cellule = new EtiquetteBouton(support_noms);
        cellule->setFont(police_noms);
        cellule->setAlignment(Qt::AlignCenter);
        // Four cells per row at the column positions, with rows 420 twips apart from 780. For
        // example, cell 5 is in column 1, row 1, at (2400, 1200).
        cellule->setGeometry(echelle::rect(colonnes[i % 4], 780 + 420 * (i / 4), 2175, 375));
        // presse carries the button, so presse_case can tell a left press on a chosen cell from
        // any other.
        connect(cellule, &EtiquetteBouton::presse, this, [this, i](Qt::MouseButton b) { presse_case(i, b); });
        connect(cellule, &EtiquetteBouton::double_clique, this, [this, i]() { double_clic_case(i); });
        btn_nom[i] = cellule;
        // Every cell starts Vide until charger_classe sets it from the group file.
        appliquer_aspect(i, Aspect::Vide);
    }

    saisie_nom = new QLineEdit(support_noms);
    saisie_nom->setFrame(false);
    // A pasted name longer than the box is cut rather than refused.
    saisie_nom->setMaxLength(longueur_saisie);
    saisie_nom->setValidator(new Validateur1252(saisie_nom));
    saisie_nom->setFont(police_noms);
    saisie_nom->resize(echelle::taille(2175, 360));
    colorer(saisie_nom, echelle::couleur(1), echelle::couleur(15));
    // The box stays hidden until ouvrir_saisie moves it over a cell.
    saisie_nom->setVisible(false);

    Etiqu_conseil = new QLabel(support_noms);
    Etiqu_conseil->setGeometry(echelle::rect(180, 5460, 9015, 255));
    Etiqu_conseil->setAlignment(Qt::AlignCenter);
    Etiqu_conseil->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));
    colorer(Etiqu_conseil, echelle::couleur(4));

    conseil = new LigneConseil(Etiqu_conseil);
    conseil->attacher_fond(this);
    conseil->attacher_fond(support_noms);
    // The title strip is drawn on the window's background.
    conseil->attacher_fond(support_titre);
    for (QLabel* titre : support_titre->Etiqu_titre)
        conseil->attacher_fond(titre);
    conseil->attacher(btn_quitter, [this]() { return etat.texte_caption(148); });
    conseil->attacher(dessin_logo, [this]() { return etat.texte_caption(149); });
    // A crossed-out arrow is no control: the mouse over it is over the background.
    conseil->attacher(btn_classePrecedente, [this]() {
        return btn_classePrecedente->isEnabled() ? etat.texte_caption(147) : QStringLiteral("");
    });
    conseil->attacher(btn_ClasseSuivante,
        [this]() { return btn_ClasseSuivante->isEnabled() ? etat.texte_caption(146) : QStringLiteral(""); });
    conseil->attacher(Etiqu_classe, [this]() { return etat.texte_caption(150); });
    for (int i = 0; i < nombre_eleves; ++i)
        conseil->attacher(btn_nom[i], [this, i]() { return conseil_case(i); });
}

void Choix_elv::placer_panneaux()
{
    const QSize ecran = size();
    const QSize noms = support_noms->size();
    // Centred across, and placed at 60% of the free height, so there is more free space above than
    // below. For example, a 1080-pixel screen and a 600-pixel panel put its top at 288.
    support_noms->move((ecran.width() - noms.width()) / 2, int((ecran.height() - noms.height()) * 0.6));
    support_titre->placer_au_dessus(support_noms);
    const QPixmap logo = dessin_logo->pixmap();
    if (!logo.isNull()) {
        // The logo's own size is scaled by the same factor as the rest, then set at the strip's
        // right end, centred in height.
        const QSize t = logo.size() * echelle::facteur();
        dessin_logo->setGeometry(support_titre->width() - t.width(),
            (support_titre->height() - t.height()) / 2, t.width(), t.height());
    }
}

bool Choix_elv::demarrer(const QString& dossier_programme)
{
    // Paths come first, because every later step reads or writes under them.
    fixer_chemins(etat, dossier_programme);
    setWindowTitle(etat.texte_caption(800));

    // Either failure ends start-up after its message, and the caller is told by false.
    switch (creer_dossiers(etat)) {
    case Demarrage::GroupesImpossible:
        boite_message(this, etat.texte_caption(585), windowTitle(), Icone::Erreur, Boutons::Ok);
        return false;
    case Demarrage::BilanImpossible:
        boite_message(this, etat.texte_caption(586), windowTitle(), Icone::Erreur, Boutons::Ok);
        return false;
    case Demarrage::Ok:
        break;
    }

    // primaryScreen can return null; the window then keeps its size until showFullScreen.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        setGeometry(ecran->geometry());
    support_titre->definir_titre(etat.texte_caption(800));
    const QPixmap logo(fichiers::chercher(etat.chemin_ressources, QStringLiteral("LOGOQRT.BMP")));
    if (!logo.isNull()) {
        dessin_logo->setPixmap(logo);
        dessin_logo->setScaledContents(true);
    }
    placer_panneaux();
    support_titre->setVisible(true);

    // A first start creates group 00, which leaves it loaded.
    const bool cree = repertoire_groupes(etat.chemin_groupes).isEmpty() && creer_classe();
    // creer_classe runs only when the folder holds no group. When groups exist, or creation fails,
    // the list is filled and entry 0 loaded.
    if (!cree) {
        remplir_classes();
        selectionner_classe(0);
    }

    support_noms->setVisible(true);
    showFullScreen();
    // Lets the full-screen window paint before control returns to the caller.
    QApplication::processEvents();
    // No seeding here: each deal of the exercise window seeds its own generator from the clock.
    return true;
}

void Choix_elv::montrer_splash()
{
    splash s(etat, this);
    s.exec();
}

void Choix_elv::a_propos()
{
    QStringList texte { QStringLiteral("V 3.2 - 32 bits"), QString() };
    texte << etat.reglages.contact;
    boite_message(
        this, texte.join(QLatin1Char('\n')), etat.texte_caption(800), Icone::Information, Boutons::Ok);
}

void Choix_elv::quitter()
{
    // The button shows colour 13 while the daily report runs, then goes back to 1.
    colorer(btn_quitter, echelle::couleur(13));
    rafraichir();
    if (journal_existe(etat)) {
        bilanjr rapport(etat, this);
        rapport.exec();
    }
    colorer(btn_quitter, echelle::couleur(1));
    close();
}

bool Choix_elv::touche(int code)
{
    // Escape always quits. Delete, F5 and F6 need a designated cell. Return and the arrows act
    // only while the edit box is shown; otherwise they return false and go on to the focused
    // control.
    if (code == Qt::Key_Escape) {
        quitter();
        return true;
    }
    if (eleve_choisi >= 0) {
        switch (code) {
        case Qt::Key_Delete:
            supprimer_eleve();
            return true;
        case Qt::Key_F5:
            montrer_mot_passe();
            return true;
        case Qt::Key_F6:
            effacer_mot_passe();
            return true;
        default:
            break;
        }
    }
    if (!saisie_nom->isVisible())
        return false;
    switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int n = eleve_choisi;
        // The committed cell stays designated, so that Delete, F5 and F6 act on it.
        if (valider_nom())
            eleve_choisi = n;
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // n is kept because valider_nom can end with effacer_selection, which sets eleve_choisi to
        // -1.
        const int n = eleve_choisi;
        if (valider_nom() && n >= 0)
            ouvrir_saisie(case_voisine(n, code));
        return true;
    }
    default:
        return false;
    }
}

int Choix_elv::case_voisine(int i, int touche)
{
    int n = i;
    switch (touche) {
    case Qt::Key_Right:
        n = i + 1;
        break;
    case Qt::Key_Left:
        n = i - 1;
        break;
    // The bottom of a column leads to the top of the next one, and back.
    case Qt::Key_Down:
        // Down from 41 (last row, column 1) gives 2, the top of column 2. Elsewhere it goes one
        // row down, for example 5 to 9.
        n = (i >= 40 && i <= 42) ? i - 39 : i + 4;
        break;
    case Qt::Key_Up:
        // Up from 2 gives 41, the bottom of column 1.
        n = (i >= 1 && i <= 3) ? i + 39 : i - 4;
        break;
    default:
        break;
    }
    // A step past either end, such as Up from 0 giving -4, is held at the first or last cell.
    return qBound(0, n, nombre_eleves - 1);
}

// ---- groups

void Choix_elv::remplir_classes()
{
    // The list is rebuilt from the folder. Each entry is the name read from that group's settings,
    // or the default name built from caption 110.
    Liste_classes->clear();
    Liste_classes->addItems(noms_liste_classes(etat.chemin_groupes, etat.texte_caption(110)));
}

void Choix_elv::selectionner_classe(int n)
{
    // Only the user's choice emits activated: the group is loaded here.
    Liste_classes->setCurrentIndex(n < Liste_classes->count() ? n : -1);
    changer_classe(n);
}

void Choix_elv::changer_classe(int n)
{
    // Any open name is committed first, while fichier_classe still names the old group, so it is
    // written where it was typed.
    terminer_saisie();
    etat.num_classe = n;
    charger_classe();
}

void Choix_elv::charger_classe()
{
    const ClasseChargee classe
        = ::charger_classe(etat.chemin_groupes, etat.num_classe, etat.texte_caption(110));
    fermer_saisie();
    // A group file that cannot be read leaves the cells as they were.
    if (classe.eleves)
        eleves = *classe.eleves;
    // Empty when no file has this number; ecrire_eleve then fails with the plain message.
    fichier_classe = classe.chemin_fichier;
    for (int i = 0; i < nombre_eleves; ++i) {
        // Each shown password is hidden again, and each cell is coloured by whether it holds a
        // name.
        mot_passe_montre[i] = false;
        appliquer_aspect(i, tient_nom(i) ? Aspect::Eleve : Aspect::Vide);
    }
    etat.nom_classe = classe.nom_classe;
    etat.mode_mot_passe = classe.mode_mot_passe;
    etat.mot_passe = classe.mot_passe;

    colorer(Etiqu_classe, echelle::couleur(1));
    // The arrows are crossed at the ends: before group 0, and at nombre_classes_max - 1.
    const bool precedente = etat.num_classe > 0;
    btn_classePrecedente->setEnabled(precedente);
    Ligne1->setVisible(!precedente);
    Ligne2->setVisible(!precedente);
    const bool suivante = etat.num_classe < nombre_classes_max - 1;
    btn_ClasseSuivante->setEnabled(suivante);
    Ligne3->setVisible(!suivante);
    Ligne4->setVisible(!suivante);
    // No cell stays designated across a reload.
    eleve_choisi = -1;
}

void Choix_elv::classe_precedente()
{
    colorer(btn_classePrecedente, echelle::couleur(13));
    rafraichir();
    // On group 0 nothing is loaded, but the colour still flashes.
    if (etat.num_classe > 0)
        selectionner_classe(etat.num_classe - 1);
    rafraichir();
    colorer(btn_classePrecedente, echelle::couleur(1));
}

void Choix_elv::classe_suivante()
{
    colorer(btn_ClasseSuivante, echelle::couleur(13));
    rafraichir();
    // Committed before the number is read, so a pending name goes to the group on screen.
    terminer_saisie();
    const int actuelle = etat.num_classe;
    // Within the list it moves to the next entry. Past its last entry, and below
    // nombre_classes_max, it offers to create a group, which takes the lowest free number.
    if (actuelle + 1 < Liste_classes->count())
        selectionner_classe(actuelle + 1);
    else if (actuelle + 1 < nombre_classes_max && demander_accord(etat, this, etat.texte_caption(156)))
        creer_classe();
    rafraichir();
    colorer(btn_ClasseSuivante, echelle::couleur(1));
}

bool Choix_elv::creer_classe()
{
    QStringList noms;
    // Captions 200 to 204 are passed as default names. The group code puts them in the first five
    // cells only when the new group is number 0.
    for (int n = 200; n <= 204; ++n)
        noms << etat.texte_caption(n);
    const ResultatCreation r = ::creer_classe(etat.chemin_groupes, noms);
    if (r.erreur != ErreurCreation::Aucune) {
        QString texte = etat.texte_caption(589);
        // The detail from the file layer, when there is one, goes on its own line under the
        // caption.
        if (!r.detail.isEmpty())
            texte += QLatin1Char('\n') + r.detail;
        boite_message(this, texte, windowTitle(), Icone::Erreur, Boutons::Ok);
        return false;
    }
    // The new group is made current with no password until its settings say otherwise.
    etat.num_classe = r.num_classe;
    etat.mode_mot_passe = 0;
    etat.mot_passe.clear();
    // Accepted settings read the group again; declined ones leave that to this function.
    if (!parametres_classe()) {
        remplir_classes();
        selectionner_classe(etat.num_classe);
    }
    return true;
}

bool Choix_elv::parametres_classe()
{
    terminer_saisie();
    colorer(Etiqu_classe, echelle::couleur(13));
    rafraichir();
    const bool accord = demander_accord(etat, this, etat.texte_caption(164));
    if (accord) {
        // The panel is hidden while the settings window is open. It is shown again whether or not
        // the user agreed.
        support_noms->setVisible(false);
        {
            parametres fenetre(etat, this);
            fenetre.exec();
        }
        // Read again for the group's new name and passwords.
        remplir_classes();
        selectionner_classe(etat.num_classe);
    }
    rafraichir();
    support_noms->setVisible(true);
    colorer(Etiqu_classe, echelle::couleur(1));
    return accord;
}

// ---- cells

void Choix_elv::appliquer_aspect(int i, Aspect a)
{
    // aspects is what conseil_case and presse_case read back later.
    aspects[i] = a;
    int fond = 8, texte = 15;
    switch (a) {
    case Aspect::Vide:
        break;
    case Aspect::Eleve:
        fond = 1;
        break;
    case Aspect::Choisi:
        fond = 11;
        texte = 1;
        break;
    case Aspect::MotPasse:
        fond = 4;
        texte = 14;
        break;
    case Aspect::NomRendu:
        fond = 4;
        break;
    }
    // Only MotPasse shows the password in place of the name; an empty record shows an empty cell.
    btn_nom[i]->setText(a == Aspect::MotPasse ? eleves[size_t(i)].mot_passe : eleves[size_t(i)].nom);
    colorer(btn_nom[i], echelle::couleur(texte), echelle::couleur(fond));
}

QString Choix_elv::conseil_case(int i) const
{
    switch (aspects[i]) {
    case Aspect::Vide:
        return etat.texte_caption(142);
    case Aspect::Eleve:
        return etat.texte_caption(143);
    case Aspect::Choisi:
        return etat.texte_caption(144);
    default:
        return QString(); // a shown password leaves the tip line as it is
    }
}

bool Choix_elv::tient_nom(int i) const
{
    // The pupil's name, not the text shown: a pupil whose (empty) password is on show is
    // still a pupil.
    return !eleves[size_t(i)].nom.trimmed().isEmpty();
}

void Choix_elv::presse_case(int i, Qt::MouseButton bouton)
{
    // An empty cell opens the edit box at once, after any other typing and selection are closed.
    if (!tient_nom(i)) {
        terminer_saisie();
        ouvrir_saisie(i);
        return;
    }
    // A password on show on the designated cell is hidden before anything else happens.
    if (eleve_choisi >= 0 && mot_passe_montre[eleve_choisi])
        rendre_nom(eleve_choisi);
    if (saisie_nom->isVisible())
        terminer_saisie();
    // A press on the chosen cell acts on it: a left press starts the exercise, any other button
    // shows the results. A press on another pupil only moves the selection.
    if (aspects[i] == Aspect::Choisi) {
        // The exercise road clears the selection itself.
        if (bouton == Qt::LeftButton) {
            lancer_exercice();
        } else {
            voir_resultats();
            effacer_selection();
        }
    } else {
        choisir_eleve(i);
    }
}

void Choix_elv::double_clic_case(int i)
{
    // A double click starts the exercise on this pupil at once, whatever cell was designated
    // before.
    if (!tient_nom(i))
        return;
    terminer_saisie();
    effacer_selection();
    choisir_eleve(i);
    lancer_exercice();
}

void Choix_elv::choisir_eleve(int i)
{
    // The previous pupil goes back to plain Eleve with its password hidden; an empty previous cell
    // is left as it is.
    if (eleve_choisi >= 0 && eleve_choisi != i && tient_nom(eleve_choisi)) {
        mot_passe_montre[eleve_choisi] = false;
        appliquer_aspect(eleve_choisi, Aspect::Eleve);
    }
    eleve_choisi = i;
    appliquer_aspect(i, Aspect::Choisi);
    // The results file name is built from caption 802, the group and the cell, each as two digits.
    // For example, group 3 and cell 7 give the caption, then _0307.DAT.
    etat.fichier_resultats = nom_fichier_resultats(etat.texte_caption(802), etat.num_classe, i);
    etat.nom_eleve = eleves[size_t(i)].nom;
}

void Choix_elv::effacer_selection()
{
    if (eleve_choisi >= 0 && tient_nom(eleve_choisi)) {
        mot_passe_montre[eleve_choisi] = false;
        appliquer_aspect(eleve_choisi, Aspect::Eleve);
    }
    rafraichir();
    // eleve_choisi becomes -1 even when the cell held no name.
    eleve_choisi = -1;
}

void Choix_elv::rendre_nom(int i)
{
    mot_passe_montre[i] = false;
    // The red stays until the selection changes.
    appliquer_aspect(i, Aspect::NomRendu);
}

void Choix_elv::terminer_saisie()
{
    // A refused write stops here; the reload in ecrire_eleve has already cleared the selection.
    if (saisie_nom->isVisible() && !valider_nom())
        return;
    if (eleve_choisi >= 0) {
        if (mot_passe_montre[eleve_choisi])
            rendre_nom(eleve_choisi);
        effacer_selection();
    }
}

bool Choix_elv::valider_nom()
{
    // Index, text and earlier name are taken before fermer_saisie clears the box and
    // nom_avant_saisie.
    const int i = eleve_choisi;
    const QString texte = saisie_nom->text();
    const QString avant = nom_avant_saisie;
    fermer_saisie();
    // With no cell designated there is nothing to write.
    if (i < 0)
        return true;
    // A password shown under the box goes with it, whatever the box held.
    mot_passe_montre[i] = false;
    if (texte.trimmed().isEmpty()) {
        // Nothing written; a pupil already in the cell stays, in the file and on screen.
        appliquer_aspect(i, tient_nom(i) ? Aspect::Eleve : Aspect::Vide);
        return true;
    }
    // Passing over a pupil with the arrow keys, name unchanged, keeps his password.
    if ((avant.isNull() || texte != avant) && !ecrire_eleve(i, { texte, QString() }))
        return false;
    // Also reached for an unchanged name. A changed name has been written with an empty password.
    appliquer_aspect(i, Aspect::Eleve);
    effacer_selection();
    return true;
}

void Choix_elv::fermer_saisie()
{
    saisie_nom->clear();
    // Null marks the box as opened on an empty cell, which valider_nom always writes.
    nom_avant_saisie = QString();
    // Keys go back to the window, not to the next control (the group list).
    if (saisie_nom->hasFocus())
        setFocus();
    saisie_nom->setVisible(false);
}

void Choix_elv::ouvrir_saisie(int i)
{
    // The covered cell becomes the designated one, so the keys and valider_nom act on it.
    eleve_choisi = i;
    saisie_nom->move(btn_nom[i]->pos());
    if (tient_nom(i)) {
        nom_avant_saisie = eleves[size_t(i)].nom;
        saisie_nom->setText(nom_avant_saisie);
        // Cursor at the end with nothing selected, so typing adds to the name.
        saisie_nom->end(false);
    } else {
        nom_avant_saisie = QString();
        saisie_nom->clear();
    }
    saisie_nom->setVisible(true);
    // raise puts the box above the cell button it covers.
    saisie_nom->raise();
    saisie_nom->setFocus();
}

bool Choix_elv::ecrire_eleve(int i, const Eleve& e)
{
    QString erreur;
    // A file gone since the load fails with the plain message, as a group without file does.
    const bool present
        = !fichier_classe.isEmpty() && QFileInfo::exists(fichiers::chercher_chemin(fichier_classe));
    // The copy in memory changes only after the file took the record.
    if (present && ::ecrire_eleve(fichier_classe, i, e.nom, e.mot_passe, &erreur)) {
        eleves[size_t(i)] = e;
        return true;
    }
    QString texte = etat.texte_caption(589);
    if (!erreur.isEmpty())
        texte += QLatin1Char('\n') + erreur;
    boite_message(this, texte, windowTitle(), Icone::Erreur, Boutons::Ok);
    // Show what the file really holds.
    charger_classe();
    return false;
}

// ---- actions

void Choix_elv::lancer_exercice()
{
    // Without a designated cell, nothing starts.
    const int i = eleve_choisi;
    if (i < 0)
        return;
    // This copy is what is written back when the verdict is Nouveau.
    QString mot_passe = eleves[size_t(i)].mot_passe;
    const MotPasseEleve verdict = verifier_mot_passe_eleve(etat, this, mot_passe);
    if (verdict == MotPasseEleve::Refuse) {
        effacer_selection();
        return;
    }
    if (verdict == MotPasseEleve::Nouveau && !ecrire_eleve(i, { eleves[size_t(i)].nom, mot_passe })) {
        effacer_selection();
        return;
    }
    // Both panels are hidden while the exercise runs and shown again when it returns.
    support_noms->setVisible(false);
    support_titre->setVisible(false);
    choisir_et_jouer(etat, this);
    support_noms->setVisible(true);
    support_titre->setVisible(true);
    effacer_selection();
}

void Choix_elv::voir_resultats()
{
    const int i = eleve_choisi;
    if (i < 0)
        return;
    // With no results file there is nothing to show, and no password is asked.
    if (!fichier_existe(etat.chemin_resultats())) {
        boite_message(
            this, etat.texte_caption(310), etat.texte_caption(313), Icone::Information, Boutons::Ok);
        return;
    }
    QString mot_passe = eleves[size_t(i)].mot_passe;
    const MotPasseEleve verdict = verifier_mot_passe_eleve(etat, this, mot_passe, AccesEleve::Resultats);
    if (verdict == MotPasseEleve::Refuse)
        return;
    if (verdict == MotPasseEleve::Nouveau && !ecrire_eleve(i, { eleves[size_t(i)].nom, mot_passe }))
        return;
    bilan b(etat, this);
    b.exec();
}

void Choix_elv::supprimer_eleve()
{
    const int i = eleve_choisi;
    if (!demander_accord(etat, this, etat.texte_caption(153)))
        return;
    // The result files are found by group and cell number in their names. Deleting them needs a
    // second yes, and a failed deletion only warns before the pupil is removed.
    const QStringList resultats = fichiers_resultats_eleve(etat.chemin_bilan, etat.num_classe, i);
    if (!resultats.isEmpty()
        && boite_message(
               this, etat.texte_caption(158), etat.texte_caption(300), Icone::Erreur, Boutons::OuiNon)
            == Reponse::Oui
        && !supprimer_fichiers(etat.chemin_bilan, resultats)) {
        boite_message(this, etat.texte_caption(346), windowTitle(), Icone::Exclamation, Boutons::Ok);
    }
    // A name box open over the cell goes with the pupil: nothing is written from it.
    fermer_saisie();
    // An empty record erases name and password. On failure, ecrire_eleve has already shown its
    // message and reloaded the group.
    if (!ecrire_eleve(i, Eleve {}))
        return;
    mot_passe_montre[i] = false;
    appliquer_aspect(i, Aspect::Vide);
    effacer_selection();
}

bool Choix_elv::accord_mot_passe(int caption_sans_mot_passe, int caption_accord)
{
    // A group without password mode has nothing to show or clear, and the box only informs.
    if (etat.mode_mot_passe == 0) {
        boite_message(this, etat.texte_caption(caption_sans_mot_passe), windowTitle(), Icone::Information,
            Boutons::OkAnnuler);
        return false;
    }
    const int i = eleve_choisi;
    // When the password is already on show, the key hides it instead of asking.
    if (mot_passe_montre[i]) {
        rendre_nom(i);
        return false;
    }
    return demander_accord(etat, this, etat.texte_caption(caption_accord));
}

void Choix_elv::montrer_mot_passe()
{
    const int i = eleve_choisi;
    if (!accord_mot_passe(169, 162))
        return;
    mot_passe_montre[i] = true;
    appliquer_aspect(i, Aspect::MotPasse);
}

void Choix_elv::effacer_mot_passe()
{
    const int i = eleve_choisi;
    if (!accord_mot_passe(168, 167))
        return;
    // The name stays; only the stored password is emptied.
    ecrire_eleve(i, { eleves[size_t(i)].nom, QString() });
}

bool Choix_elv::eventFilter(QObject* objet, QEvent* evenement)
{
    // The window sees every key before its controls, but not those meant for a modal window.
    if (evenement->type() == QEvent::KeyPress && isVisible() && !QApplication::activeModalWidget()) {
        auto* w = qobject_cast<QWidget*>(objet);
        // Only keys aimed at widgets inside this window are taken. A used key is consumed; any
        // other goes on as usual.
        if (w && w->window() == this)
            return touche(static_cast<QKeyEvent*>(evenement)->key());
    }
    return QWidget::eventFilter(objet, evenement);
}

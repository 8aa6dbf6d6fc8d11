// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The main window: its controls, its start-up, its keys and quitting. Groups, cells and the
// pupil actions are in choix_elv_groupes.cpp, choix_elv_cases.cpp and choix_elv_actions.cpp.
#include "choix_elv.h"

#include "common/c_fic.h"
#include "common/demarrage.h"
#include "common/etat_commun.h"
#include "common/splash.h"
#include "platform/ajustement.h"
#include "platform/clavier.h"
#include "platform/elision.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/fichiers.h"
#include "platform/messages.h"
#include "results/bilanjr.h"
#include "results/journal.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>

namespace {

// The logo as the BMP its name says, read by Qt's own reader from the file's bytes: left to
// guess, the reader first loads every image plugin to ask each one, which slowed the start, and
// reading the file itself takes fewer calls on a network share. Another format under that name
// is still read.
QPixmap lire_logo(std::optional<QByteArray> octets)
{
    if (!octets)
        return {};
    QBuffer tampon(&*octets);
    QImageReader bmp(&tampon, "bmp");
    bmp.setAutoDetectImageFormat(false);
    QImage image = bmp.read();
    if (image.isNull())
        image = QImage::fromData(*octets);
    return QPixmap::fromImage(image);
}

} // namespace

void Choix_elv::rafraichir()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Choix_elv::Choix_elv(EtatCommun& e, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , etat(e)
{
    colorer(this, Qt::black, echelle::couleur(8));
    // Keys go to the window itself when no control wants them (not to the group list).
    setFocusPolicy(Qt::ClickFocus);
    construire_titre();
    construire_noms();
    cadre_focus = new CadreFocus(this);
    qApp->installEventFilter(this);
}

Choix_elv::~Choix_elv()
{
    qApp->removeEventFilter(this);
}

void Choix_elv::construire_titre()
{
    support_titre = new BandeTitre(this);
    for (QLabel* titre : support_titre->Etiqu_titre)
        titre->setTextFormat(Qt::PlainText);
    dessin_logo = new EtiquetteBouton(support_titre);
    connect(dessin_logo, &EtiquetteBouton::clique, this, &Choix_elv::a_propos);
}

void Choix_elv::construire_noms()
{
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
    Ligne1 = Forme::ligne(support_noms, 180, 210, 600, 570);
    Ligne2 = Forme::ligne(support_noms, 180, 570, 600, 210);
    Ligne3 = Forme::ligne(support_noms, 4140, 210, 4560, 570);
    Ligne4 = Forme::ligne(support_noms, 4140, 570, 4560, 210);
    connect(btn_classePrecedente, &EtiquetteBouton::clique, this, &Choix_elv::classe_precedente);
    connect(btn_ClasseSuivante, &EtiquetteBouton::clique, this, &Choix_elv::classe_suivante);

    // A long class name is cut, whole in the tip.
    auto* liste = new ListeDeroulanteElidee(support_noms);
    liste->avant_ouverture = [this]() { lire_noms_classes(); };
    Liste_classes = liste;
    Liste_classes->setEditable(false);
    Liste_classes->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 9.75, true));
    Liste_classes->setGeometry(echelle::rect(660, 210, 3435, 360));
    connect(Liste_classes, &QComboBox::activated, this, &Choix_elv::changer_classe);

    Etiqu_classe = new EtiquetteBouton(support_noms);
    Etiqu_classe->setText(echelle::caractere_wingdings(0x34));
    Etiqu_classe->setFont(echelle::police(QStringLiteral("Wingdings"), 13.5));
    Etiqu_classe->setAlignment(Qt::AlignCenter);
    Etiqu_classe->setFrameStyle(QFrame::Box | QFrame::Plain);
    Etiqu_classe->setGeometry(echelle::rect(4620, 210, 420, 360));
    colorer(Etiqu_classe, echelle::couleur(1));
    connect(Etiqu_classe, &EtiquetteBouton::clique, this, &Choix_elv::parametres_classe);
    for (EtiquetteBouton* b : { btn_quitter, btn_classePrecedente, btn_ClasseSuivante, Etiqu_classe, dessin_logo })
        b->atteindre_au_clavier();

    police_noms = echelle::police(QStringLiteral("MS Sans Serif"), 13.5, true);
    const double colonnes[4] = { 180, 2400, 4800, 7020 };
    for (int i = 0; i < nombre_eleves; ++i) {
        auto* cellule = new EtiquetteBouton(support_noms);
        // Names are typed by people or read from files: never markup.
        cellule->setTextFormat(Qt::PlainText);
        cellule->setFont(police_noms);
        cellule->setAlignment(Qt::AlignCenter);
        cellule->setGeometry(echelle::rect(colonnes[i % 4], 780 + 420 * (i / 4), 2175, 375));
        connect(cellule, &EtiquetteBouton::presse, this, [this, i](Qt::MouseButton b) { presse_case(i, b); });
        connect(cellule, &EtiquetteBouton::double_clique, this, [this, i]() { double_clic_case(i); });
        // The arrows walk the grid; Tab enters and leaves it (see aller_au_controle).
        cellule->atteindre_au_clavier();
        btn_nom[i] = cellule;
        appliquer_aspect(i, Aspect::Vide);
    }

    Etiqu_conseil = new QLabel(support_noms);
    Etiqu_conseil->setTextFormat(Qt::PlainText);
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

// Named once the captions are read: the window may be built before.
void Choix_elv::nommer_controles()
{
    btn_quitter->setAccessibleName(etat.texte_caption(148));
    // The arrows' symbols mean nothing read aloud: they are named by their tips.
    btn_classePrecedente->setAccessibleName(etat.texte_caption(147));
    btn_ClasseSuivante->setAccessibleName(etat.texte_caption(146));
    Liste_classes->setAccessibleName(etat.texte_caption(681));
    // Some platforms read a drop-down list by its entry alone: say what it is for there too.
    Liste_classes->setAccessibleDescription(etat.texte_caption(681));
    Etiqu_classe->setAccessibleName(etat.texte_caption(150));
    dessin_logo->setAccessibleName(etat.texte_caption(149));
}

// The name box is made the first time a name is typed: most starts never need it.
QLineEdit* Choix_elv::boite_nom()
{
    if (saisie_nom)
        return saisie_nom;
    saisie_nom = new QLineEdit(support_noms);
    saisie_nom->setFrame(false);
    // A pasted name longer than the box is cut rather than refused.
    saisie_nom->setMaxLength(longueur_saisie);
    saisie_nom->setValidator(new Validateur1252(saisie_nom));
    saisie_nom->setFont(police_noms);
    saisie_nom->resize(echelle::taille(2175, 360));
    colorer(saisie_nom, echelle::couleur(1), echelle::couleur(15));
    saisie_nom->setVisible(false);
    clavier::nommer(saisie_nom, etat.texte_caption(756));
    // A long name being typed stays whole in the box too (the line edit keeps a few pixels
    // for its cursor and its own margins).
    connect(saisie_nom, &QLineEdit::textChanged, this, [this](const QString& texte) {
        saisie_nom->setFont(
            police_ajustee(police_noms, texte, saisie_nom->contentsRect().width() - 2 * echelle::px(30) - 6));
    });
    return saisie_nom;
}

bool Choix_elv::saisie_ouverte() const
{
    return saisie_nom && saisie_nom->isVisible();
}

void Choix_elv::placer_panneaux()
{
    const QSize ecran = size();
    const QSize noms = support_noms->size();
    support_noms->move((ecran.width() - noms.width()) / 2, int((ecran.height() - noms.height()) * 0.6));
    support_titre->placer_au_dessus(support_noms);
    const QPixmap logo = dessin_logo->pixmap();
    if (!logo.isNull()) {
        const QSize t = logo.size() * echelle::facteur();
        dessin_logo->setGeometry(support_titre->width() - t.width(),
            (support_titre->height() - t.height()) / 2, t.width(), t.height());
    }
}

bool Choix_elv::demarrer(const QString& dossier_programme, const Disposition& disposition)
{
    fixer_chemins(etat, dossier_programme, disposition);
    setWindowTitle(etat.texte_caption(800));
    nommer_controles();

    // The logo and the classes' folder are read while the folders are tested: on a share each
    // waits for the server.
    const QString chemin_logo = fichiers::joindre(etat.chemin_ressources, QStringLiteral("LOGOQRT.BMP"));
    const QString groupes_prevus = dossier_groupes(etat);
    Demarrage demarrage = Demarrage::Ok;
    std::optional<QByteArray> octets_logo;
    std::optional<fichiers::Instantane> groupes_lus;
    fichiers::en_parallele({ [&] { demarrage = creer_dossiers(etat); },
        [&] { octets_logo = lire_octets(chemin_logo); }, [&] { groupes_lus.emplace(groupes_prevus); } });
    switch (demarrage) {
    case Demarrage::GroupesImpossible:
        // Beside a portable installation, inside a class folder.
        boite_message(this,
            etat.texte_caption(etat.dossier_classe ? 899 : 585) + etat.fin_ligne
                + texte_echec(fichiers::joindre(etat.dossier_classe ? etat.chemin_programme
                                                                    : dossier_parent(etat.chemin_programme),
                                  QStringLiteral("_groupes")),
                    0),
            windowTitle(), Icone::Erreur, Boutons::Ok);
        return false;
    case Demarrage::BilanImpossible:
        boite_message(this,
            etat.texte_caption(586) + etat.fin_ligne
                + texte_echec(fichiers::joindre(etat.chemin_programme, QStringLiteral("_bilan")), 0),
            windowTitle(), Icone::Erreur, Boutons::Ok);
        return false;
    case Demarrage::Ok:
        break;
    }

    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        setGeometry(ecran->geometry());
    support_titre->definir_titre(etat.texte_caption(800));
    const QPixmap logo = lire_logo(std::move(octets_logo));
    if (!logo.isNull()) {
        dessin_logo->setPixmap(logo);
        dessin_logo->setScaledContents(true);
    }
    placer_panneaux();
    support_titre->setVisible(true);

    // A first start creates group 00, which leaves it loaded. A folder read before it was made
    // (or found under another spelling) is read again: another computer may have made a class.
    if (fichiers::joindre(groupes_prevus, QString()) != etat.chemin_groupes || repertoire_groupes(*groupes_lus).isEmpty())
        groupes_lus.emplace(etat.chemin_groupes);
    const fichiers::Instantane& groupes = *groupes_lus;
    const bool cree = repertoire_groupes(groupes).isEmpty() && creer_classe();
    if (!cree) {
        remplir_classes(groupes);
        selectionner_classe(0);
    }

    support_noms->setVisible(true);
    showFullScreen();
    QApplication::processEvents();
    // No seeding here: each deal of the exercise window seeds its own generator from the clock.
    return true;
}

void Choix_elv::montrer_splash()
{
    splash s(etat, this);
    s.exec();
    // The keys come back here, also where no window manager hands them back, and to the class
    // list: left to itself the focus would fall on Quit, which a pupil's first key would press.
    activateWindow();
    Liste_classes->setFocus(Qt::OtherFocusReason);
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
    colorer(btn_quitter, echelle::couleur(13));
    rafraichir();
    if (journal_existe(etat)) {
        bilanjr rapport(etat, this);
        rapport.exec();
    }
    colorer(btn_quitter, echelle::couleur(1));
    close();
}

bool Choix_elv::touche(int code, Qt::KeyboardModifiers modificateurs)
{
    if (code == Qt::Key_Escape) {
        quitter();
        return true;
    }
    // Tab walks the window's controls, the name grid being one stop; the name box keeps its own.
    const bool arriere
        = code == Qt::Key_Backtab || (code == Qt::Key_Tab && (modificateurs & Qt::ShiftModifier));
    if ((code == Qt::Key_Tab || arriere) && !(saisie_nom && saisie_nom->hasFocus())
        && !(modificateurs & (Qt::ControlModifier | Qt::AltModifier))) {
        aller_au_controle(!arriere);
        return true;
    }
    // With no name being typed, the arrows walk the names as they do the name box.
    const int ici = case_focus();
    if (ici >= 0 && !saisie_ouverte()
        && (code == Qt::Key_Left || code == Qt::Key_Right || code == Qt::Key_Up || code == Qt::Key_Down)) {
        derniere_case = case_voisine(ici, code);
        btn_nom[derniere_case]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (code == Qt::Key_Z && modificateurs == Qt::ControlModifier && !saisie_ouverte()) {
        annuler_suppression();
        return true;
    }
    // The Menu key and Shift+F10 are the keyboard's right click: a chosen pupil's results.
    const bool menu = code == Qt::Key_Menu || (code == Qt::Key_F10 && (modificateurs & Qt::ShiftModifier));
    if (menu && eleve_choisi >= 0 && !saisie_ouverte() && aspects[eleve_choisi] == Aspect::Choisi) {
        presse_case(eleve_choisi, Qt::RightButton);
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
    if (!saisie_ouverte())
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
        n = (i >= 40 && i <= 42) ? i - 39 : i + 4;
        break;
    case Qt::Key_Up:
        n = (i >= 1 && i <= 3) ? i + 39 : i - 4;
        break;
    default:
        break;
    }
    return qBound(0, n, nombre_eleves - 1);
}

bool Choix_elv::eventFilter(QObject* objet, QEvent* evenement)
{
    // The window sees every key before its controls, but not those meant for a modal window.
    if (evenement->type() == QEvent::KeyPress && isVisible() && !QApplication::activeModalWidget()) {
        auto* w = qobject_cast<QWidget*>(objet);
        if (w && w->window() == this) {
            auto* e = static_cast<QKeyEvent*>(evenement);
            // Escape held in the window just closed must not quit the program as well.
            if (e->isAutoRepeat() && e->key() == Qt::Key_Escape)
                return true;
            return touche(e->key(), e->modifiers());
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

int Choix_elv::case_focus() const
{
    const QWidget* f = focusWidget();
    for (int i = 0; i < nombre_eleves; ++i)
        if (btn_nom[i] == f)
            return i;
    return -1;
}

void Choix_elv::aller_au_controle(bool suivant)
{
    // As the eye reads the panel: the class row (arrows, list, settings), the names, then
    // About and Quit.
    int grille = derniere_case;
    if (grille < 0)
        grille = eleve_choisi >= 0 ? eleve_choisi : 0;
    QList<QWidget*> arrets { btn_classePrecedente, Liste_classes, btn_ClasseSuivante, Etiqu_classe,
        btn_nom[grille], dessin_logo, btn_quitter };
    arrets.removeIf([](QWidget* w) { return !w->isVisibleTo(w->window()) || !w->isEnabled(); });
    if (arrets.isEmpty())
        return;
    const int ici_case = case_focus();
    qsizetype n = ici_case >= 0 ? arrets.indexOf(btn_nom[grille]) : arrets.indexOf(focusWidget());
    if (n < 0)
        n = suivant ? 0 : arrets.size() - 1;
    else
        n = (n + (suivant ? 1 : arrets.size() - 1)) % arrets.size();
    arrets[n]->setFocus(suivant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (arrets[n] == btn_nom[grille])
        derniere_case = grille;
}

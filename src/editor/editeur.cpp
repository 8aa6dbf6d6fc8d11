// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "editeur.h"

#include "common/documents.h"
#include "common/etat_commun.h"
#include "common/guide.h"
#include "ouvre.h"
#include "platform/ajustement.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "saisies_editeur.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>

namespace {

// Builds the exercise editor's window and routes its keys. The constructor creates every control
// (construire, which calls construire_menus, construire_lignes and construire_bas), then sizes and
// centres the window (placer), then opens what etat.texte_retour asks for. Positions and sizes are
// given in the units that echelle::rect and echelle::taille convert, so the constants below share
// one coordinate space. Menu items, buttons and boxes are wired to the page and file methods
// declared in editeur.h. eventFilter then gives the arrow keys and Paste their own meaning across
// the whole tab chain.
const QString arial = QStringLiteral("Arial");

// A panel's own colour, leaving the boxes on it their white ground.
void fond(QWidget* w, const QColor& couleur)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, couleur);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
const QString courier = QStringLiteral("Courier New");

// The special-character keys: the character (Windows-1252) and the language that shows it.
struct Touche {
    char16_t caractere;
    int langue; // 0 German, 1 Spanish, 2 French
    // Left edge of the key's frame, in the same units as haut_touches; the button inside is inset
    // by 15 on each side.
    double x;
};
// Key 0 at x 300 gives a frame from 300 to 690 and a button from 315, 360 wide.
constexpr Touche touches[12] = {
    { 0x00DF, 0, 300 },
    { 0x00E1, 1, 900 },
    { 0x00ED, 1, 1320 },
    { 0x00F1, 1, 1740 },
    { 0x00F3, 1, 2160 },
    { 0x00FA, 1, 2580 },
    { 0x00A1, 1, 3000 },
    { 0x00BF, 1, 3420 },
    { 0x00E6, 2, 4080 },
    { 0x0153, 2, 4500 },
    { 0x00AB, 2, 4920 },
    { 0x00BB, 2, 5340 },
};
constexpr double haut_touches = 5520;
constexpr double cote_touche = 390;

// The panel under the menu bar.
constexpr double largeur_support = 9075;
constexpr double hauteur_support = 6045;
// Row r of pair boxes starts at y = 1680 + 300 × r, so row 2 is at 2280.
constexpr double haut_lignes = 1680;
constexpr double pas_lignes = 300;

} // namespace

// Delegates to the full constructor with the system's chance source, so both paths build the
// window the same way.
Editeur::Editeur(EtatCommun& e, QWidget* parent)
    : Editeur(e, hasard_systeme(), parent)
{
}

Editeur::Editeur(EtatCommun& e, Hasard h, QWidget* parent)
    : QDialog(
        parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , page_copiee(page_vide())
    , etat(e)
    , hasard(std::move(h))
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The default picker runs the file dialog modally; choisir_fichier calls it and then reads the
    // choice back from etat.fichier_import.
    montrer_ouvre = [this]() {
        ouvre dialogue(etat, this);
        dialogue.exec();
    };
    // construire must come before placer, which reads the menu bar's sizeHint to know the window's
    // height.
    construire();
    placer();
    setWindowTitle(etat.texte_caption(330));
    aide_f1(etat, this, guide::page_editeur);
    // Starts from an empty exercise once every box exists, before ouvrir_selon_demande may fill it
    // from a file.
    vider_editeur();
    QGuiApplication::restoreOverrideCursor();
    // The opening mode may have a message to show: the hourglass is gone by then.
    ouvrir_selon_demande();
}

Editeur::~Editeur() = default;

void Editeur::construire()
{
    setModal(true);
    fond(this, echelle::couleur(3));

    // Without a native menu bar, the bar is a child widget inside the window, so placer can give
    // it a geometry and count its height in the fixed size.
    barre_menus = new QMenuBar(this);
    barre_menus->setNativeMenuBar(false);
    fond(barre_menus, echelle::couleur(7));
    barre_menus->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));
    construire_menus();

    support_editeur = new QWidget(this);
    fond(support_editeur, echelle::couleur(7));

    // The three page controls touch end to end: the button at 300 is 495 wide, the label starts at
    // 795 (300 + 495) and is 600 wide, and the next button starts at 1395 (795 + 600).
    btn_pagePrecedente = new QPushButton(echelle::caractere_wingdings(239), support_editeur);
    btn_pagePrecedente->setGeometry(echelle::rect(300, 120, 495, 450));
    Etiqu_page = new QLabel(QStringLiteral("1"), support_editeur);
    Etiqu_page->setGeometry(echelle::rect(795, 120, 600, 450));
    Etiqu_page->setAlignment(Qt::AlignCenter);
    Etiqu_page->setFont(echelle::police(arial, 12, true));
    colorer(Etiqu_page, echelle::couleur(12));
    btn_pageSuivante = new QPushButton(echelle::caractere_wingdings(240), support_editeur);
    btn_pageSuivante->setGeometry(echelle::rect(1395, 120, 495, 450));
    for (QPushButton* b : { btn_pagePrecedente, btn_pageSuivante }) {
        b->setFont(echelle::police(QStringLiteral("Wingdings"), 18, true));
        // A push button in a QDialog would otherwise become the default one and fire on Enter,
        // turning the page while the teacher types.
        b->setAutoDefault(false);
    }
    connect(btn_pagePrecedente, &QPushButton::clicked, this, &Editeur::page_precedente);
    connect(btn_pageSuivante, &QPushButton::clicked, this, &Editeur::page_suivante);

    // Shared by the title and instruction labels and by Etiqu_explic.
    const QFont police_etiquettes = echelle::police(QStringLiteral("MS Sans Serif"), 8.25, true);
    Etiqu_titre = new QLabel(etat.texte_caption(335), support_editeur);
    Etiqu_titre->setGeometry(echelle::rect(1980, 165, 1245, 300));
    Saisie_titre = new QLineEdit(support_editeur);
    // The box ends at 8475 (3300 + 5175), the same right edge as the explanation label and the
    // right-hand pair boxes.
    Saisie_titre->setGeometry(echelle::rect(3300, 135, 5175, 345));
    // A title of 45 characters is seen whole at every screen size: the rounded font may be a
    // pixel too wide for the box.
    Saisie_titre->setFont(police_ajustee(echelle::police(courier, 9.75, true), QString(45, QLatin1Char('M')),
        largeur_texte_saisie(Saisie_titre)));
    colorer(Saisie_titre, echelle::couleur(1), Qt::white);

    Etiqu_consigne = new QLabel(etat.texte_caption(333), support_editeur);
    Etiqu_consigne->setGeometry(echelle::rect(1980, 585, 1245, 300));
    saisie_consigne = new QLineEdit(support_editeur);
    saisie_consigne->setGeometry(echelle::rect(3300, 555, 5175, 345));
    saisie_consigne->setFont(echelle::police(arial, 8.25, true));
    for (QLabel* l : { Etiqu_titre, Etiqu_consigne }) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(police_etiquettes);
    }

    Etiqu_explic = new QLabel(support_editeur);
    Etiqu_explic->setGeometry(echelle::rect(300, 1000, 8175, 600));
    Etiqu_explic->setAlignment(Qt::AlignCenter);
    Etiqu_explic->setFont(police_etiquettes);
    // Two captions on two lines; passer_en_lecture_seule replaces this text in view-only mode.
    Etiqu_explic->setText(etat.texte_caption(870) + QLatin1Char('\n') + etat.texte_caption(871));

    // These fill the pair, help and special-letter arrays that the connections and the tab order
    // below read, so they must run first.
    construire_lignes();
    construire_bas();

    // textEdited fires only on typing, not on setText, so boxes filled by the program do not mark
    // the exercise as changed.
    for (QLineEdit* s : { Saisie_titre, saisie_consigne }) {
        s->setValidator(new ValidateurEditeur(s));
        connect(s, &QLineEdit::textEdited, this, [this]() { noter_modification(); });
    }
    // textChanged also fires on setText, so Save and Save as follow a title or pairs loaded from a
    // file as well as typed ones.
    connect(Saisie_titre, &QLineEdit::textChanged, this, &Editeur::suivre_enregistrement);
    for (int r = 0; r < paires_max; ++r)
        for (QLineEdit* s : { saisie_gauche[r], saisie_droite[r] })
            connect(s, &QLineEdit::textChanged, this, &Editeur::suivre_enregistrement);

    // Tab order: title, instruction, each row left then right, help, its box, the special
    // letters shown, the page buttons.
    QList<QWidget*> ordre { Saisie_titre, saisie_consigne };
    for (int r = 0; r < paires_max; ++r)
        ordre << saisie_gauche[r] << saisie_droite[r];
    ordre << saisie_aide << Coche_aide;
    for (EtiquetteBouton* b : btn_car)
        ordre << b;
    ordre << btn_pagePrecedente << btn_pageSuivante;
    // Chains the list pairwise: n widgets give n − 1 setTabOrder calls.
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    // Runs once every control exists, since each one named here must already be created.
    nommer_controles();
    // The window sees the arrows before the boxes (the help box would keep them for its lines).
    for (QWidget* w : ordre)
        w->installEventFilter(this);
    // The box a special letter goes into when the keys are on the letter itself.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* maintenant) {
        if (maintenant && maintenant->window() == this
            && (qobject_cast<QLineEdit*>(maintenant) || qobject_cast<QPlainTextEdit*>(maintenant)))
            derniere_boite = maintenant;
    });
}

void Editeur::nommer_controles()
{
    const auto c = [this](int n) { return etat.texte_caption(n); };
    // The labels end with " :", which a screen reader would read.
    const auto sans_deux_points = [](QString t) {
        while (t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char(' ')) || t.endsWith(QChar(0xA0)))
            t.chop(1);
        return t;
    };
    clavier::nommer(Saisie_titre, sans_deux_points(c(335)));
    clavier::nommer(saisie_consigne, sans_deux_points(c(333)));
    for (int r = 0; r < paires_max; ++r) {
        // " 1" for the first row up to " " + paires_max for the last.
        const QString rang = QLatin1Char(' ') + QString::number(r + 1);
        clavier::nommer(saisie_gauche[r], c(712) + rang);
        clavier::nommer(saisie_droite[r], c(713) + rang);
    }
    clavier::nommer(saisie_aide, c(334), sans_deux_points(c(331)));
    clavier::nommer(btn_pagePrecedente, c(710));
    clavier::nommer(btn_pageSuivante, c(711));
    // The letters are read as words: a lone "«" or "æ" says little aloud.
    const QStringList noms = c(750).split(QLatin1Char(';'));
    for (int i = 0; i < 12; ++i)
        clavier::nommer(btn_car[i], noms.value(i, btn_car[i]->text()).trimmed(), c(751));
    montrer_numero_page();
}

void Editeur::construire_menus()
{
    auto action = [this](QMenu* menu, int caption) {
        QAction* a = menu->addAction(etat.texte_caption(caption));
        return a;
    };
    Menu_Fichier = barre_menus->addMenu(etat.texte_caption(350));
    btn_nouveau = action(Menu_Fichier, 351);
    btn_ouvrir = action(Menu_Fichier, 356);
    btn_importer = action(Menu_Fichier, 355);
    // The separators are kept so that passer_en_lecture_seule can hide them along with the items
    // that only make sense when editing.
    m_t1 = Menu_Fichier->addSeparator();
    Btn_Enregistrer = action(Menu_Fichier, 352);
    Btn_Enregistrersous = action(Menu_Fichier, 353);
    m_t2 = Menu_Fichier->addSeparator();
    btn_quitter = action(Menu_Fichier, 354);
    // The keys of every word processor, shown beside the items; a disabled item's key does nothing.
    btn_nouveau->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    btn_ouvrir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Btn_Enregistrer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Btn_Enregistrersous->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Before the menu shows, ouvrir_menu_fichier stores the page and updates whether Save can be
    // chosen.
    connect(Menu_Fichier, &QMenu::aboutToShow, this, &Editeur::ouvrir_menu_fichier);
    connect(btn_nouveau, &QAction::triggered, this, &Editeur::nouveau);
    connect(btn_ouvrir, &QAction::triggered, this, &Editeur::ouvrir);
    connect(btn_importer, &QAction::triggered, this, &Editeur::importer);
    connect(Btn_Enregistrer, &QAction::triggered, this, [this]() { enregistrer(); });
    connect(Btn_Enregistrersous, &QAction::triggered, this, &Editeur::enregistrer_sous);
    connect(btn_quitter, &QAction::triggered, this, &Editeur::quitter);

    M_Edition = barre_menus->addMenu(etat.texte_caption(360));
    btn_couper = action(M_Edition, 361);
    btn_couper->setShortcut(QKeySequence::Cut);
    btn_copier = action(M_Edition, 362);
    btn_copier->setShortcut(QKeySequence::Copy);
    btn_coller = action(M_Edition, 363);
    btn_coller->setShortcut(QKeySequence::Paste);
    M_Edition->addSeparator();
    btn_couperPage = action(M_Edition, 365);
    btn_copierPage = action(M_Edition, 366);
    btn_collerPage = action(M_Edition, 367);
    connect(M_Edition, &QMenu::aboutToShow, this, &Editeur::ouvrir_menu_edition);
    connect(btn_couper, &QAction::triggered, this, &Editeur::couper);
    connect(btn_copier, &QAction::triggered, this, &Editeur::copier);
    connect(btn_coller, &QAction::triggered, this, &Editeur::coller);
    connect(btn_couperPage, &QAction::triggered, this, &Editeur::couper_page);
    connect(btn_copierPage, &QAction::triggered, this, &Editeur::copier_page);
    connect(btn_collerPage, &QAction::triggered, this, &Editeur::coller_page);

    M_Police = barre_menus->addMenu(etat.texte_caption(370));
    // A QActionGroup is exclusive by default, so one font is checked at a time; the same holds for
    // the sizes below.
    groupe_polices = new QActionGroup(this);
    for (int i = 0; i < 3; ++i) {
        btn_police[i] = action(M_Police, 377 + i);
        btn_police[i]->setCheckable(true);
        groupe_polices->addAction(btn_police[i]);
        connect(btn_police[i], &QAction::triggered, this, [this, i]() {
            // Choosing the font already in use leaves the exercise unmodified, yet choisir_police
            // still runs.
            if (i != police)
                noter_modification();
            choisir_police(i);
        });
    }
    M_Police->addSeparator();
    btn_gras = action(M_Police, 380);
    btn_gras->setCheckable(true);
    // The check mark follows the setting, not the click: basculer_gras sets it.
    connect(btn_gras, &QAction::triggered, this, [this]() {
        noter_modification();
        basculer_gras();
    });
    M_Police->addSeparator();
    groupe_tailles = new QActionGroup(this);
    for (int i = 0; i < 3; ++i) {
        btn_taille[i] = action(M_Police, 371 + i);
        btn_taille[i]->setCheckable(true);
        groupe_tailles->addAction(btn_taille[i]);
        connect(btn_taille[i], &QAction::triggered, this, [this, i]() {
            if (i != taille)
                noter_modification();
            choisir_taille(i);
        });
    }
    M_Police->addSeparator();
    btn_allemand = action(M_Police, 374);
    btn_espagnol = action(M_Police, 375);
    btn_francais = action(M_Police, 376);
    // The captured index follows the order of the list: German 0, Spanish 1, French 2, the same
    // numbering as Touche::langue. These three actions are in no group, so more than one can be
    // checked.
    int langue = 0;
    for (QAction* a : { btn_allemand, btn_espagnol, btn_francais }) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, langue]() { basculer_langue(langue); });
        ++langue;
    }
    // "?" after the menus, as in most programs: the guide's page about the editor (F1 too).
    QAction* btn_guide = barre_menus->addAction(etat.texte_caption(973));
    btn_guide->setObjectName(QStringLiteral("btn_guide"));
    btn_guide->setToolTip(etat.texte_caption(974));
    connect(
        btn_guide, &QAction::triggered, this, [this]() { ouvrir_guide(etat, this, guide::page_editeur); });
    // The menus are read at the scale of the window.
    for (QMenu* m : { Menu_Fichier, M_Edition, M_Police })
        m->setFont(barre_menus->font());
    // Access letters, chosen from the captions' own words whatever their language: Alt and the
    // letter open a menu, the letter alone then runs its item.
    QString prises;
    // The string given to the three titles is shared between them, while each menu's items start
    // from an empty one of their own.
    for (QMenu* m : { Menu_Fichier, M_Edition, M_Police }) {
        m->setTitle(clavier::lettre_acces(m->title(), prises));
        QString dans_menu;
        for (QAction* a : m->actions())
            if (!a->isSeparator())
                a->setText(clavier::lettre_acces(a->text(), dans_menu));
    }
    // F10 reaches the menu bar, as in the desktop's other programs.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this]() {
        // value(0) gives null on an empty bar, so the shortcut then does nothing.
        if (QAction* premier = barre_menus->actions().value(0))
            barre_menus->setActiveAction(premier);
    });
    // Matches the starting values police 0, gras true and taille 0 held by the editor.
    btn_police[0]->setChecked(true);
    btn_gras->setChecked(true);
    btn_taille[0]->setChecked(true);
}

void Editeur::construire_lignes()
{
    const QFont police_items = echelle::police(arial, 8.25, true);
    for (int r = 0; r < paires_max; ++r) {
        const double y = haut_lignes + pas_lignes * r;
        saisie_gauche[r] = new QLineEdit(support_editeur);
        // Left box from 300 to 4095, arrow from 4200 to 4680, right box from 4680 to 8475.
        saisie_gauche[r]->setGeometry(echelle::rect(300, y, 3795, 315));
        Etiqu_fleche[r] = new QLabel(echelle::caractere_wingdings(243), support_editeur);
        Etiqu_fleche[r]->setGeometry(echelle::rect(4200, y, 480, 315));
        Etiqu_fleche[r]->setAlignment(Qt::AlignCenter);
        Etiqu_fleche[r]->setFont(echelle::police(QStringLiteral("Wingdings"), 12));
        saisie_droite[r] = new QLineEdit(support_editeur);
        saisie_droite[r]->setGeometry(echelle::rect(4680, y, 3795, 315));
        for (QLineEdit* s : { saisie_gauche[r], saisie_droite[r] }) {
            s->setFont(police_items);
            s->setValidator(new ValidateurEditeur(s));
        }
        // Only a left box's edits go through gauche_modifiee with their row; a right box's edits
        // just mark the exercise as changed.
        connect(saisie_gauche[r], &QLineEdit::textEdited, this, [this, r]() { gauche_modifiee(r); });
        connect(saisie_droite[r], &QLineEdit::textEdited, this, [this]() { noter_modification(); });
    }
}

void Editeur::construire_bas()
{
    support_aide = new QWidget(support_editeur);
    // The help panel's label takes its first 300 units and the box the remaining 1620; the panel
    // starts hidden and the check box below shows it.
    support_aide->setGeometry(echelle::rect(300, 3495, 8175, 1920));
    fond(support_aide, echelle::couleur(7));
    Etiqu_aide = new QLabel(etat.texte_caption(331), support_aide);
    Etiqu_aide->setGeometry(echelle::rect(0, 0, 8175, 300));
    Etiqu_aide->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25, true));
    saisie_aide = new ZoneAide(support_aide);
    saisie_aide->setGeometry(echelle::rect(0, 300, 8175, 1620));
    saisie_aide->setFont(echelle::police(arial, 9.75, true));
    saisie_aide->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the help box instead of inserting a tab character, so the tab chain built in
    // construire keeps working.
    saisie_aide->setTabChangesFocus(true);
    connect(saisie_aide, &QPlainTextEdit::textChanged, this, [this]() {
        // lire_exercice raises remplissage around setPlainText, so loading help text does not
        // count as a change; textChanged fires for both typing and loading.
        if (!remplissage)
            noter_modification();
    });
    support_aide->hide();

    Coche_aide = new QCheckBox(etat.texte_caption(334), support_editeur);
    Coche_aide->setGeometry(echelle::rect(6960, 5565, 1515, 315));
    Coche_aide->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25, true));
    connect(Coche_aide, &QCheckBox::toggled, this, &Editeur::montrer_aide);

    for (int i = 0; i < 12; ++i) {
        cadre_car[i] = new Forme(support_editeur, touches[i].x, haut_touches, cote_touche, cote_touche);
        btn_car[i] = new EtiquetteBouton(support_editeur);
        btn_car[i]->setGeometry(
            echelle::rect(touches[i].x + 15, haut_touches + 15, cote_touche - 30, cote_touche - 30));
        btn_car[i]->setText(QString(QChar(touches[i].caractere)));
        btn_car[i]->setAlignment(Qt::AlignCenter);
        // The first key's letter is drawn larger, at 18 points against 13.5 for the others.
        btn_car[i]->setFont(echelle::police(courier, i == 0 ? 18 : 13.5));
        // Reached by Tab and the arrows; a click leaves the keys in the box being typed into.
        btn_car[i]->setFocusPolicy(Qt::TabFocus);
        btn_car[i]->setCursor(Qt::PointingHandCursor);
        connect(btn_car[i], &EtiquetteBouton::clique, this, [this, i]() { caractere_special(i); });
        // Every key and its frame start hidden.
        btn_car[i]->hide();
        cadre_car[i]->hide();
    }
}

void Editeur::placer()
{
    const int hauteur_menus = barre_menus->sizeHint().height();
    const QSize panneau = echelle::taille(largeur_support, hauteur_support);
    barre_menus->setGeometry(0, 0, panneau.width(), hauteur_menus);
    support_editeur->setGeometry(0, hauteur_menus, panneau.width(), panneau.height());
    setFixedSize(panneau.width(), hauteur_menus + panneau.height());
    // With no primary screen the window keeps its default position.
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect r = ecran->availableGeometry();
        // Centred across the screen and placed 70% of the way down the spare height. For a free
        // area 1000 high and a window 700 high the top is 210 below the area's top. A window
        // taller than the area is clamped to its top.
        move(r.x() + (r.width() - width()) / 2, r.y() + std::max(0, int(0.7 * (r.height() - height()))));
    }
}

bool Editeur::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Up || touche == Qt::Key_Down) {
            // Up and Down follow the tab chain set in construire; returning true keeps the key
            // from the box, so the help box cannot use it to move between its lines.
            focusNextPrevChild(touche == Qt::Key_Down);
            return true;
        }
        // Along the row of special letters, the left and right arrows too.
        if ((touche == Qt::Key_Left || touche == Qt::Key_Right)
            && std::find(btn_car.begin(), btn_car.end(), objet) != btn_car.end()) {
            focusNextPrevChild(touche == Qt::Key_Right);
            return true;
        }
        if (static_cast<QKeyEvent*>(evenement)->matches(QKeySequence::Paste)) {
            for (int r = 0; r < paires_max; ++r)
                if ((objet == saisie_gauche[r] || objet == saisie_droite[r]) && saisie_gauche[r]->isEnabled()) {
                    const QClipboard* presse = QApplication::clipboard();
                    // When the clipboard does not hold a two-column block, coller_colonnes returns
                    // false and the key falls through to the box's usual paste.
                    if (presse && coller_colonnes(r, presse->text()))
                        return true;
                }
        }
    }
    // Every other event, and any key not consumed above, goes on as QDialog handles it.
    return QDialog::eventFilter(objet, evenement);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "controles.h"

#include "clavier.h"
#include "cp1252.h"
#include "echelle.h"
#include "garde_clic.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QStyleHints>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

EtiquetteBouton::EtiquetteBouton(QWidget* parent)
    : QLabel(parent)
{
    // Names and titles are shown as typed, never read as markup.
    setTextFormat(Qt::PlainText);
    // Mouse moves reach the label even with no button held.
    setMouseTracking(true);
    // Called from every label button; the header has it take effect only once.
    installer_accessibilite();
}

// Reports a left press, then a click. A slot on `presse` may delete the label, so the click is
// sent only if the QPointer still holds it.
void EtiquetteBouton::activer()
{
    QPointer<EtiquetteBouton> moi(this);
    emit presse(Qt::LeftButton);
    if (moi)
        emit clique();
}

// A negative `choix` means the label was never marked. The first call then also tells the screen
// reader the label is checkable. A call that repeats the current state sends no event.
void EtiquetteBouton::marquer_choisi(bool choisi)
{
    const int avant = choix;
    choix = choisi ? 1 : 0;
    if (avant == choix)
        return;
    QAccessible::State change;
    change.checked = true;
    if (avant < 0)
        change.checkable = true;
    QAccessibleStateChangeEvent evenement(this, change);
    QAccessible::updateAccessibility(&evenement);
}

void EtiquetteBouton::keyPressEvent(QKeyEvent* e)
{
    // Keys that do not activate, and activation keys held with Ctrl or Alt, go on to QLabel (so
    // Alt letters reach their shortcuts).
    if (!touche_activation(e) || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QLabel::keyPressEvent(e);
        return;
    }
    e->accept();
    // Held keys are taken but do nothing, so one long press is one activation.
    if (e->isAutoRepeat())
        return;
    // Two presses as quick as a double-click are one, as the mouse makes them.
    const qint64 instant = GardeDoubleClic::maintenant();
    const bool double_clic = derniere_touche >= 0
        && instant - derniere_touche < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // After a double, the time is reset to -1 so a third press starts anew. With a 400 ms
    // interval, presses at 0, 300 and 500 ms give a single, a double, then a single.
    derniere_touche = double_clic ? -1 : instant;
    QPointer<EtiquetteBouton> moi(this);
    // As with the mouse (press, release, double-click, release), a keyboard double sends the
    // double-click, then a click.
    if (double_clic) {
        emit double_clique();
        if (moi)
            emit clique();
        return;
    }
    activer();
}

void EtiquetteBouton::mousePressEvent(QMouseEvent* e)
{
    emit presse(e->button());
}

void EtiquetteBouton::mouseReleaseEvent(QMouseEvent* e)
{
    // Only a left release still inside the label clicks, so dragging off before letting go cancels
    // it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clique();
}

void EtiquetteBouton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Other buttons' second press is reported as a plain press, so no press is lost.
    if (e->button() == Qt::LeftButton)
        emit double_clique();
    else
        emit presse(e->button());
}

Forme::Forme(QWidget* parent, const QColor& couleur)
    : QWidget(parent)
    , teinte(couleur)
{
    // Shapes are only drawn; clicks and moves go to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Forme::Forme(QWidget* parent, double x, double y, double largeur, double hauteur, const QColor& couleur)
    : Forme(parent, couleur)
{
    setGeometry(echelle::rect(x, y, largeur, hauteur));
}

Forme* Forme::ligne(QWidget* parent, double x1, double y1, double x2, double y2, const QColor& couleur)
{
    auto* f = new Forme(parent, couleur);
    f->est_ligne = true;
    const QPoint a = echelle::point(x1, y1), b = echelle::point(x2, y2);
    // The box spans both points, and its +1 makes room for the end pixel. For (10,20) to (5,8),
    // the box starts at (5,8) and is 6×13, with `depart` (5,12) and `arrivee` (0,0).
    const QRect zone = QRect(a, b).normalized().adjusted(0, 0, 1, 1);
    f->setGeometry(zone);
    f->depart = a - zone.topLeft();
    f->arrivee = b - zone.topLeft();
    return f;
}

void Forme::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(teinte, 1));
    if (est_ligne)
        p.drawLine(depart, arrivee);
    else
        p.drawRect(rect().adjusted(0, 0, -1, -1));
}

BandeTitre::BandeTitre(QWidget* parent)
    : QWidget(parent)
{
    resize(echelle::taille(7215, 735));
    setVisible(false);
    const QColor couleurs[2] = { echelle::couleur(0), echelle::couleur(15) };
    const double decalage[2] = { 120, 60 };
    // Index 1 (the relief copy, offset further) is made first, so the later index 0 is stacked on
    // top of it.
    for (int i = 1; i >= 0; --i) {
        Etiqu_titre[i] = new CopieTitre(this, i == 1);
        Etiqu_titre[i]->setTextFormat(Qt::PlainText);
        Etiqu_titre[i]->setFont(echelle::police(QStringLiteral("Arial"), 24, true, true));
        colorer(Etiqu_titre[i], couleurs[i]);
        Etiqu_titre[i]->move(echelle::point(decalage[i], decalage[i]));
    }
}

void BandeTitre::definir_titre(const QString& titre)
{
    for (QLabel* l : Etiqu_titre) {
        l->setText(titre);
        // Both copies resize to the new text, so they stay the same size.
        l->adjustSize();
    }
}

bool CopieTitre::a_lire() const
{
    // The relief copy is never read. The other is read only when the window title does not already
    // hold its text (any case); empty text counts as held.
    return !relief && !window()->windowTitle().contains(text().trimmed(), Qt::CaseInsensitive);
}

void BandeTitre::placer_au_dessus(const QWidget* panneau)
{
    // Kept at y ≥ 0 when the panel is near the top.
    move(panneau->x() + echelle::px(300), std::max(0, panneau->y() - echelle::px(800)));
}

ListeSansCourant::ListeSansCourant(QWidget* parent)
    : QListWidget(parent)
{
    // A margin of half the keys' frame plus one keeps the lines clear of the frame. A width of 6
    // gives 4 pixels on each side.
    const int bande = CadreFocus::epaisseur() / 2 + 1;
    setViewportMargins(bande, bande, bande, bande);
}

void ListeSansCourant::focusInEvent(QFocusEvent* e)
{
    // With a current line, a selection, or no selection model, the list takes the focus as usual.
    if (currentIndex().isValid() || !selectionModel() || selectionModel()->hasSelection()) {
        QListWidget::focusInEvent(e);
        return;
    }
    // The view would make the first line current, then the list would be focused: a screen
    // reader heard two moves (the line, then the list) for one key. The list alone takes it.
    QAbstractScrollArea::focusInEvent(e);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->update();
}

QModelIndex ListeSansCourant::moveCursor(CursorAction action, Qt::KeyboardModifiers modificateurs)
{
    // End with no current line goes straight to the last line, when there is one.
    if (action == MoveEnd && !currentIndex().isValid() && count() > 0)
        return indexFromItem(item(count() - 1));
    return QListWidget::moveCursor(action, modificateurs);
}

void colorer(QWidget* w, const QColor& texte, const QColor& fond)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, texte);
    pal.setColor(QPalette::Text, texte);
    if (fond.isValid()) {
        pal.setColor(QPalette::Window, fond);
        pal.setColor(QPalette::Base, fond);
    }
    // An invalid `fond` keeps the palette's background and turns off filling, so the parent shows
    // through.
    w->setAutoFillBackground(fond.isValid());
    w->setPalette(pal);
}

LigneConseil::LigneConseil(QLabel* etiquette)
    : QObject(etiquette)
    , ligne(etiquette)
{
    // Every tip is shown whole: a long one goes on two lines. The line grows to hold two about
    // its middle, staying inside its panel.
    ligne->setWordWrap(true);
    // With a line spacing of 16 and no margin, this is 34 pixels.
    const int deux_lignes = 2 * ligne->fontMetrics().lineSpacing() + 2 * ligne->margin() + 2;
    if (ligne->height() < deux_lignes) {
        QRect r = ligne->geometry();
        const int y = r.center().y() - deux_lignes / 2;
        r.setHeight(deux_lignes);
        r.moveTop(y);
        if (const QWidget* panneau = ligne->parentWidget()) {
            if (r.bottom() >= panneau->height())
                r.moveBottom(panneau->height() - 1);
            // Checked after the bottom, so a panel shorter than two lines keeps the top in view.
            if (r.top() < 0)
                r.moveTop(0);
        }
        ligne->setGeometry(r);
    }
}

void LigneConseil::attacher(QWidget* controle, std::function<QString()> conseil)
{
    controle->setMouseTracking(true);
    controle->installEventFilter(this);
    // Attaching the same control again replaces its tip.
    conseils.insert(controle, Conseil { std::move(conseil), false });
}

void LigneConseil::attacher(QWidget* controle, const QString& conseil)
{
    attacher(controle, [conseil]() { return conseil; });
}

void LigneConseil::attacher_fond(QWidget* fond)
{
    fond->setMouseTracking(true);
    fond->installEventFilter(this);
    // An empty, not null, text: passing over the background clears the line.
    conseils.insert(fond, Conseil { []() { return QStringLiteral(""); }, true });
}

bool LigneConseil::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::MouseMove || evenement->type() == QEvent::Enter) {
        const auto i = conseils.constFind(objet);
        if (i != conseils.constEnd()) {
            // A move over a control also reaches the background behind it: ignore it there.
            if (i->fond && evenement->type() == QEvent::MouseMove) {
                auto* fond = static_cast<QWidget*>(objet);
                const auto* m = static_cast<QMouseEvent*>(evenement);
                if (fond->childAt(m->position().toPoint()))
                    return false;
            }
            const QString texte = i->texte();
            // A tip function returning a null string leaves the line as it was.
            if (!texte.isNull())
                ligne->setText(texte);
        }
    }
    // Events always go on to their widget.
    return false;
}

#include <QListWidget>

bool selection_presente(const QListWidget* liste)
{
    // Scans every item; an empty list has no selection.
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->isSelected())
            return true;
    return false;
}

QValidator::State Validateur1252::validate(QString& texte, int& position) const
{
    QString garde;
    garde.reserve(texte.size());
    int avant = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        // Control characters and anything cp1252 cannot hold are dropped. The cursor counts only
        // the kept characters before it: "a\tb" with the cursor at 3 becomes "ab", cursor 2.
        if (c.category() == QChar::Other_Control || !cp1252::representable(c))
            continue;
        garde.append(c);
        if (i < position)
            ++avant;
    }
    texte = garde;
    position = avant;
    // Every input is made acceptable by filtering, never refused.
    return Acceptable;
}

RetourBouton::RetourBouton(QWidget* b, bool sablier)
    : bouton(b)
    , attente(sablier)
{
    colorer(bouton, echelle::couleur(13));
    if (attente)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Shows the colour and cursor before the work that follows blocks the loop.
    QApplication::processEvents();
}

RetourBouton::~RetourBouton()
{
    // Pending events are handled while the button still shows the waiting colour, before the
    // cursor and colour are restored.
    QApplication::processEvents();
    if (attente)
        QApplication::restoreOverrideCursor();
    colorer(bouton, echelle::couleur(1));
}

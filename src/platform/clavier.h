// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The keyboard and the screen reader: a frame that shows where the keys act, and the names
// and roles that label buttons give to assistive technology.
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

class EtiquetteBouton;
class QComboBox;
// A thick two-tone frame (black edge, orange band) around the control of the window that has
// the keyboard focus: it stands out on the grey panels, the light cards and the dark cells.
// Blind to the mouse; it follows the control when it moves and hides with it.
class CadreFocus : public QWidget {
    Q_OBJECT
public:
    explicit CadreFocus(QWidget* fenetre);
    // The control framed now, null when the frame is hidden.
    QWidget* cible() const { return isVisible() ? cible_.data() : nullptr; }

    // The frame's colours and width, shared by whatever marks the keyboard's place.
    static QColor couleur();
    static int epaisseur();
    // Draws the frame just inside the rectangle, `bande` wide (0: the usual width).
    static void dessiner(QPainter& p, const QRect& zone, int bande = 0);
    // The frame's width now (narrowed where neighbours leave no room).
    int bande() const { return bande_; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void suivre(QWidget* w);
    void replacer();
    // The widest band, at most `e`, round `place` that covers no other control of the parent
    // than those framed.
    int place_libre(const QRect& place, const QList<const QWidget*>& encadres, int e) const;

    QPointer<QWidget> fenetre_;
    QPointer<QWidget> cible_;
    int bande_ = epaisseur();
};

// The current line of a list drawn with the keyboard's frame while the list has the focus; the
// lines are high enough for the text to sit inside the frame, never under its edge.
class DelegueLigneCourante : public QStyledItemDelegate {
public:
    // Without `cadre_ligne`, the lines keep their height and the list alone shows the keys'
    // frame (a list of many lines, framed as a whole).
    explicit DelegueLigneCourante(QObject* parent, bool cadre_ligne = true)
        : QStyledItemDelegate(parent)
        , cadre_ligne_(cadre_ligne)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The line's text, in the zone inside the frame.
    virtual void dessiner_texte(QPainter* p, const QStyleOptionViewItem& option, const QRect& zone) const;

private:
    bool cadre_ligne_;
};

// Lines made of a text cut or filled to `colonne` characters and a short name after it (an
// exercise's title and its file name): two columns, the name whole on the right, the text
// elided with "…" before it ever reaches the name.
class DelegueDeuxColonnes : public DelegueLigneCourante {
public:
    DelegueDeuxColonnes(int colonne, QObject* parent, bool cadre_ligne = true);

protected:
    void dessiner_texte(QPainter* p, const QStyleOptionViewItem& option, const QRect& zone) const override;

private:
    int colonne_;
};

// The lines of such a list, each read by a screen reader as its text alone (without the filling
// and the name).
void remplir_deux_colonnes(QListWidget* liste, const QStringList& lignes, int colonne);

// A label whose text changes often (a clock): a screen reader reads it when asked, its fixed
// accessible name then its text, and is told nothing at each change.
class EtiquetteDiscrete : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// A label that shows what the window or a control already says to a screen reader: kept from it,
// so the words are heard once.
class EtiquetteMuette : public QLabel {
    Q_OBJECT
public:
    explicit EtiquetteMuette(QWidget* parent = nullptr);
};

// Label buttons are buttons for assistive technology: role button, named by their accessible
// name or else by their text, with a press action. Installed once, by the first label button.
// Every window shown from then on gets the keyboard's frame, and when it closes the keys go
// back to the control that opened it, a window manager or not.
void installer_accessibilite();

#include <QAccessible>

namespace clavier {

// Whether an accessibility event tells the truth and reaches the screen reader (the program's
// gate, installed with the accessibility, drops the others): a focus event only for the control
// that has the keys, or for a menu's item.
bool evenement_vrai(const QAccessibleEvent* e);
// What leaves the gate goes to `h` instead of the bridge (null: the bridge again). For tests.
void ecouter_porte(QAccessible::UpdateHandler h);

// The controls take the focus from Tab, in this order, after the last one the first again.
void ordre_tab(const QList<QWidget*>& controles);
// A check box whose text is a label beside it: the keys' frame goes round the box and the
// label's text.
void encadrer_avec(QWidget* controle, QLabel* texte);
// Kept from a screen reader: a label button (or another control of this program's own classes)
// that only repeats what the window or a control says. Before the control is first shown.
void taire(QWidget* controle);
// A drop-down list's name: on this desktop a screen reader takes it from a label whose buddy
// the list is (its own name being its entry), so one is made, out of sight.
void nommer_liste(QComboBox* liste, const QString& nom);
// A control's name and, when not empty, its description, as a screen reader reads them.
void nommer(QWidget* controle, const QString& nom, const QString& description = QString());
// The menu text with an access letter ("&") on its first letter not yet taken in `prises`
// (which then holds it too); a text whose letters are all taken is left without one.
QString lettre_acces(const QString& texte, QString& prises);
// Alt and a letter of its text press each button, as on the desktop's own buttons: the letter
// (a to z or a digit, first free one of the text) is underlined, and told to a screen reader.
// `prises` holds letters the window already uses (they are added to it). Buttons with no text
// or no free letter are left as they are.
void lettres_acces(const QList<EtiquetteBouton*>& boutons, QString prises = QString());
// Said at once to a screen reader, with no sound nor anything shown: a found pair, an error.
// The window keeps one silent status line for it.
void annoncer(QWidget* fenetre, const QString& texte);
// The window's status line (created on first use), for tests.
QWidget* ligne_annonces(QWidget* fenetre);

} // namespace clavier

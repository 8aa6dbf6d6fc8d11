#pragma once
// The keyboard and the screen reader: a frame that shows where the keys act, and the names
// and roles that label buttons give to assistive technology.
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

// A thick two-tone frame (black edge, orange band) around the control of the window that has
// the keyboard focus: it stands out on the grey panels, the light cards and the dark cells.
// Blind to the mouse; it follows the control when it moves and hides with it.
class CadreFocus : public QWidget {
public:
    explicit CadreFocus(QWidget* fenetre);
    // The control framed now, null when the frame is hidden.
    QWidget* cible() const { return isVisible() ? cible_.data() : nullptr; }

    // The frame's colours and width, shared by whatever marks the keyboard's place.
    static QColor couleur();
    static int epaisseur();
    // Draws the frame just inside the rectangle.
    static void dessiner(QPainter& p, const QRect& zone);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void suivre(QWidget* w);
    void replacer();

    QPointer<QWidget> fenetre_;
    QPointer<QWidget> cible_;
};

// The current line of a list drawn with the keyboard's frame while the list has the focus.
class DelegueLigneCourante : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Label buttons are buttons for assistive technology: role button, named by their accessible
// name or else by their text, with a press action. Installed once, by the first label button.
void installer_accessibilite();

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The small controls the windows are drawn with: label buttons, frames, lines and the tip line.
#include <QLabel>
#include <QListWidget>
#include <QValidator>
#include <QWidget>
#include <functional>

// A label that answers the mouse like a button: a click, a double-click, or a press of any button.
// Given the focus, it answers Space and Enter as a left click (a held key is one press; a second
// press within the double-click interval is the double-click's second click).
class EtiquetteBouton : public QLabel {
    Q_OBJECT
public:
    explicit EtiquetteBouton(QWidget* parent = nullptr);
    // A left click: the press, then the click.
    void activer();
    // Reached from the keyboard, by the window's own Tab and arrow keys (setFocus). Its focus
    // policy stays NoFocus: a label with any other builds a whole text document for its text,
    // which a grid of names or cards paid at every start.
    void atteindre_au_clavier() { au_clavier = true; }
    bool atteint_au_clavier() const { return au_clavier; }
    // A card or a name that can be chosen: a screen reader hears it checked or not, and hears
    // the change. Buttons that are never chosen are not checkable at all.
    void marquer_choisi(bool choisi);
    bool choisissable() const { return choix >= 0; }
    bool choisi() const { return choix > 0; }

signals:
    void presse(Qt::MouseButton bouton);
    void clique();
    void double_clique();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    qint64 derniere_touche = -1;
    bool au_clavier = false;
    int choix = -1; // -1: not checkable
};

// A rectangle frame or a straight line, drawn over the panel and blind to the mouse.
class Forme : public QWidget {
public:
    // Rectangle (twips).
    Forme(QWidget* parent, double x, double y, double largeur, double hauteur,
        const QColor& couleur = Qt::black);
    // Line from (x1, y1) to (x2, y2) (twips).
    static Forme* ligne(
        QWidget* parent, double x1, double y1, double x2, double y2, const QColor& couleur = Qt::black);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Forme(QWidget* parent, const QColor& couleur);
    QColor teinte;
    bool est_ligne = false;
    QPoint depart, arrivee;
};

// One copy of a title strip's text. A screen reader reads the title once: the white copy never,
// the dark one only where it says more than the window's own name.
class CopieTitre : public QLabel {
    Q_OBJECT
public:
    CopieTitre(QWidget* parent, bool relief)
        : QLabel(parent)
        , relief(relief)
    {
    }
    // Heard by a screen reader (not when the window's name already says it).
    bool a_lire() const;
    const bool relief;
};

// The title strip above a window's main panel: the title in a dark copy over a white copy
// shifted up and left, which gives it a relief.
class BandeTitre : public QWidget {
public:
    explicit BandeTitre(QWidget* parent);
    void definir_titre(const QString& titre);
    // 800 twips above the panel, 300 twips right of its left edge (kept on screen).
    void placer_au_dessus(const QWidget* panneau);

    CopieTitre* Etiqu_titre[2];
};

// Text and background colours of a control; an invalid background leaves it transparent.
void colorer(QWidget* w, const QColor& texte, const QColor& fond = QColor());

// The tip line: the mouse over a control shows that control's tip; over a background, nothing.
class LigneConseil : public QObject {
public:
    explicit LigneConseil(QLabel* etiquette);
    // The tip is computed when the mouse arrives, so it may depend on the control's state;
    // a null QString leaves the line unchanged.
    void attacher(QWidget* controle, std::function<QString()> conseil);
    void attacher(QWidget* controle, const QString& conseil);
    // Backgrounds: the mouse over them empties the line.
    void attacher_fond(QWidget* fond);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    struct Conseil {
        std::function<QString()> texte;
        bool fond = false;
    };
    QLabel* ligne;
    QHash<QObject*, Conseil> conseils;
};

// A list that opens with nothing looking chosen: the view would make its first line current
// (framed) when it takes the focus, which a child reads as already chosen, and the first Down
// key would then go to the second line. Here nothing is current until the user picks a line.
// Its lines start below the keys' frame, whose inner half would lie over the first line.
class ListeSansCourant : public QListWidget {
public:
    explicit ListeSansCourant(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    // With no current line the view would send every key to the first line: End goes to the last.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modificateurs) override;
};

// While a label button works its text is light magenta, and the window is repainted so it
// shows; it turns dark blue again when the work is over. `sablier`: the hourglass meanwhile.
class RetourBouton {
public:
    explicit RetourBouton(QWidget* bouton, bool sablier = false);
    ~RetourBouton();
    RetourBouton(const RetourBouton&) = delete;
    RetourBouton& operator=(const RetourBouton&) = delete;

private:
    QWidget* bouton;
    bool attente;
};

// True when at least one item of the list is selected.
bool selection_presente(const QListWidget* liste);

// What an entry box may hold: the printable characters of Windows-1252, the one code page of
// the files. Control characters (tab and line breaks included) and characters it lacks are
// dropped from a typed or pasted text, the cursor staying after the same characters. The
// length is the box's own limit (maxLength).
class Validateur1252 : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texte, int& position) const override;
};

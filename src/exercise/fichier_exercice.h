#pragma once
// Exercise files: a title line, pair lines "left|right", page breaks "---", marker lines
// "@A" (help), "@C" (instruction), "@P" (font), "@G" (bold), "@T" (size).
// Two readers exist because the exercise window and the editor read the same lines
// differently where a file strays from what the writer produces.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QIODevice;

inline constexpr int pages_max = 10;
// Pairs a page holds on the board and in the editor.
inline constexpr int paires_max = 12;
// The exercise window keeps a 13th line of a page (counted, never dealt).
inline constexpr int lignes_page_lues = 13;
// The font names are captions 377, 378 and 379.
inline constexpr int caption_police = 377;

struct ContenuExercice {
    QString titre;
    // pages_max pages; each holds lignes_page_lues (window) or paires_max (editor) lines,
    // "" where the file gave none.
    QList<QStringList> pages;
    int total_paires = 0;   // every pair line stored (window reader only)
    bool a_aide = false;    // at least one "@A" line
    QString aide;           // help lines joined by CR LF
    QString consigne;
    int police = 0;         // the font is caption caption_police + police
    bool gras = true;
    int taille = 0;         // 0: 8.25 pt, 1: 9.75 pt, 2: 12 pt
};

// Points of a size index (out of range: the smallest size).
double points_taille(int taille);

// The left and right texts of a pair line, split at its first "|"; nothing when there is none.
std::optional<std::pair<QString, QString>> separer_paire(const QString& ligne);
// The pair line the editor stores for two boxes: "" when either is blank.
QString ligne_paire(const QString& gauche, const QString& droite);

// The exercise window's reader. Lines beyond 10 pages of 13 lines are dropped and not counted.
ContenuExercice charger_exercice(const QStringList& lignes);
ContenuExercice charger_exercice(QIODevice& source);
// Nothing when the file cannot be read.
std::optional<ContenuExercice> charger_exercice_fichier(const QString& chemin);

// The editor's reader: 10 pages of 12 lines. `convertir`: the file comes from DOS (code page
// 850, "\" or "/" separating the pair). Font and size digits out of 0..2 are ignored.
ContenuExercice lire_exercice(const QByteArray& octets, bool convertir = false);
ContenuExercice lire_exercice(QIODevice& source, bool convertir = false);
std::optional<ContenuExercice> lire_exercice_fichier(const QString& chemin, bool convertir = false);

// The lines the writer produces, in the order of the format.
QStringList lignes_exercice(const ContenuExercice& contenu);
// Replaces the file atomically; false with the reason in `erreur` when it cannot be written.
bool ecrire_exercice(const QString& chemin, const ContenuExercice& contenu, QString* erreur = nullptr);

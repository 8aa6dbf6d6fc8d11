#pragma once
// Text that must fit a fixed box (a name cell) whatever the screen and the name.
#include <QFont>
#include <QString>

// The font itself when the text fits `largeur` pixels; otherwise the same font made just small
// enough for it to fit (never below 1 pixel).
QFont police_ajustee(const QFont& police, const QString& texte, int largeur);

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "ajustement.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

namespace {

double largeur_texte(const QFont& police, const QString& texte)
{
    return QFontMetricsF(police).horizontalAdvance(texte);
}

} // namespace

QFont police_ajustee(const QFont& police, const QString& texte, int largeur)
{
    const double largeur_initiale = largeur_texte(police, texte);
    if (largeur_initiale <= largeur || largeur <= 0)
        return police;
    QFont f = police;
    // Sizes are in pixels (the layout's fonts are) or in points; both shrink the same way.
    const bool pixels = police.pixelSize() > 0;
    const double taille = pixels ? police.pixelSize() : police.pointSizeF();
    const auto fixer = [&](double t) {
        if (pixels)
            f.setPixelSize(std::max(1, int(t)));
        else
            f.setPointSizeF(std::max(1.0, t));
    };
    // Widths are near proportional to the size; hinting makes some sizes a little wider, so
    // the estimate is then lowered step by step until the text fits.
    double t = std::floor(taille * largeur / largeur_initiale);
    const double pas = pixels ? 1.0 : 0.5;
    fixer(t);
    while (t > 1 && largeur_texte(f, texte) > largeur) {
        t -= pas;
        fixer(t);
    }
    return f;
}

int largeur_texte_saisie(const QLineEdit* saisie)
{
    QStyleOptionFrame option;
    option.initFrom(saisie);
    option.lineWidth = saisie->hasFrame()
        ? saisie->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, saisie)
        : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    QRect r = saisie->style()->subElementRect(QStyle::SE_LineEditContents, &option, saisie);
    r = r.marginsRemoved(saisie->textMargins());
    // The line edit keeps 2 pixels on each side of its text, and 1 for the cursor at the end.
    return r.width() - 2 * 2 - 1;
}

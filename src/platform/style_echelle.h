// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The standard controls follow the layout's scale: check boxes, option buttons, the drop-down
// arrow of a list, scroll bars and message-box icons grow with the panels, not with the dpi.
#include <QProxyStyle>

class StyleEchelle : public QProxyStyle {
public:
    // Over the application's default style; the factor is read from echelle at each call.
    StyleEchelle();

    int pixelMetric(PixelMetric metrique, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl controle, const QStyleOptionComplex* option, SubControl partie,
        const QWidget* widget = nullptr) const override;
    // Message-box icons exist at 32 pixels only and an icon is never enlarged on request: they
    // are enlarged here to the scaled size.
    QIcon standardIcon(StandardPixmap icone, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl controle, const QStyleOptionComplex* option, QPainter* peintre,
        const QWidget* widget = nullptr) const override;
};

namespace echelle {
// Puts StyleEchelle on the application (once the factor is set).
void installer_style();
} // namespace echelle

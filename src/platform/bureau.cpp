// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "bureau.h"

#include <QGuiApplication>

#ifndef ZUMI_ID
#error "ZUMI_ID, the desktop entry's name, comes from the build"
#endif

namespace bureau {

void choisir_plateforme()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

void nommer_programme()
{
    // The desktop entry's StartupWMClass names this class.
    QCoreApplication::setApplicationName(QStringLiteral("zumi"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZUMI_ID));
}

} // namespace bureau

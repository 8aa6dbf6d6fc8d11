// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The teacher's guide: HTML pages installed with the program, one per teacher window.
#include <QString>

namespace guide {

// Pages opened from the windows (F1, "?").
inline constexpr char page_sommaire[] = "index.html";
inline constexpr char page_reglages[] = "classes.html";
inline constexpr char page_editeur[] = "editeur.html";
inline constexpr char page_resultats[] = "resultats.html";
inline constexpr char page_vue_classe[] = "vue-classe.html";

// The guide's folder for a program in `dossier_programme`: beside it in a portable folder,
// with the installed data in a package. Empty when neither holds the guide.
QString dossier(const QString& dossier_programme);
// The full path of `page`; where the guide is missing, the place it would be beside the program,
// so that a message can name it.
QString chemin_page(const QString& dossier_programme, const QString& page);

} // namespace guide

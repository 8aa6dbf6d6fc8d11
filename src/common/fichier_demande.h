// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// "zumi FILE": which file the command line names.
#include <QString>
#include <QStringList>

// The exercise file named by the arguments (those after the program's name), as a full path;
// empty when none is named or it is no readable file. Arguments starting with '-' are options
// for the toolkit, not files.
QString fichier_demande(const QStringList& arguments, const QString& dossier_courant);

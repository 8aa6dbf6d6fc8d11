// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// The two printable documents of the settings window, as RTF bytes (Windows-1252, CR LF):
// the list of exercises, and the full content of chosen exercises.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Name of the document both print buttons write, in the user's private temporary folder.
QString nom_liste_imprimee();

// One line per entry under a bold heading (caption 800); nothing at all for no entry.
QByteArray rtf_liste(const QStringList& entrees, const QString& caption_800);

// For each entry: the exercise's title (70 columns) and file name as a heading, its pairs and
// page breaks, its help and instruction in italics, then a rule. An exercise whose file can no
// longer be read is left out; an empty one prints its heading and rule only.
QByteArray rtf_contenu(const QStringList& entrees, const QString& dossier_exercices);

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Opening documents and web pages with the programs the desktop associates with them.
#include "platform/lanceur.h"

#include <QString>
class QWidget;
struct EtatCommun;

// Opens the document with its associated program; silent when there is none, caption 587
// when the program cannot be started. Says which happened: only Lance means it is open.
lanceur::Resultat ouvrir_document(const EtatCommun& etat, QWidget* parent, const QString& document);
// Opens the address with the program associated with the model file (a page on disk).
void ouvrir_page(const QString& adresse, const QString& modele);
// Opens the page of the teacher's guide (a file name of guide.h) in the desktop's browser.
// When the guide is missing, or no browser opens it, the teacher is told where the page is.
lanceur::Resultat ouvrir_guide(const EtatCommun& etat, QWidget* parent, const QString& page);
// F1 anywhere in `fenetre` opens that page of the guide.
void aide_f1(const EtatCommun& etat, QWidget* fenetre, const QString& page);

#pragma once
// What the command line adds to a start: "zumi FILE" opens that exercise file in the editor,
// once the main window is up and the teacher has confirmed.
#include <QString>
#include <QStringList>

class QWidget;
struct EtatCommun;

// The exercise file named by the arguments (those after the program's name), as a full path;
// empty when none is named or it is no readable file. Arguments starting with '-' are options
// for the toolkit, not files.
QString fichier_demande(const QStringList& arguments, const QString& dossier_courant);

// The teacher confirmation, then the editor on the file, for editing (a file that cannot be
// written is saved as a copy in the exercise folder). False when the teacher declined.
bool ouvrir_dans_editeur(EtatCommun& etat, QWidget* parent, const QString& fichier);

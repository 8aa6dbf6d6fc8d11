#pragma once
// File names are matched without regard to case, as on the systems the data files come from.
#include <QString>
#include <QStringList>

namespace fichiers {

// Joins a folder (with or without a final '/') and a name.
QString joindre(const QString& dossier, const QString& nom);
// The existing entry of the folder whose name equals `nom` without regard to case;
// the plain joined path when there is none (so a new file gets the name as given).
QString chercher(const QString& dossier, const QString& nom);
// Same, for a full path: only its last component is matched.
QString chercher_chemin(const QString& chemin);
// Names of the plain files of a folder matching a '*'/'?' pattern without regard to case,
// in ascending order of name (compared in capitals), or in the folder's own order when `trier`
// is false. An absent folder lists nothing.
QStringList lister(const QString& dossier, const QString& motif, bool trier = true);
// The system's temporary folder, ending with '/'.
QString dossier_temporaire();
// A folder of this user alone inside the temporary folder, ending with '/': documents
// holding pupils' names go there, out of reach of the computer's other accounts. Created
// with owner-only rights when missing; one that is not a real folder of this user with
// those rights is never used (a fresh private folder is made instead). Empty when no
// private folder can be had.
QString dossier_prive();

} // namespace fichiers

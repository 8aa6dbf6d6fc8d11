#pragma once
// The fixed-width line that records one exercise in a pupil's results file.
#include <QString>

// Width of a results line, separators included.
inline constexpr int longueur_ligne_resultat = 80;

// "yy-mm-dd|title (45)|total|found|help|errors|seconds|": the numbers right-justified in 4
// columns (above 9999, 9999), exactly 80 characters.
QString ligne_resultat(
    const QString& date, const QString& titre, int total, int trouvees, int aides, int erreurs, int secondes);

// Appends the line with CR LF to the results file, created when missing.
bool ajouter_resultat(const QString& chemin_fichier, const QString& ligne, QString* erreur);

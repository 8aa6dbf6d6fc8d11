#pragma once
// Message boxes with the design's icons and button sets.
#include <QString>
class QWidget;

enum class Icone { Aucune, Information, Question, Exclamation, Erreur };
enum class Boutons { Ok, OkAnnuler, OuiNon, OuiNonAnnuler };
enum class Reponse { Ok, Annuler, Oui, Non };

// Shows the box modally and returns the button pressed (closing the box counts as the
// cancelling button of its set).
Reponse boite_message(QWidget* parent, const QString& texte, const QString& titre, Icone icone, Boutons boutons);

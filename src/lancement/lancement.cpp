#include "lancement.h"

#include "common/accord.h"
#include "common/etat_commun.h"
#include "editor/editeur.h"
#include "platform/garde_clic.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString fichier_demande(const QStringList& arguments, const QString& dossier_courant)
{
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        // A file manager may hand a URL rather than a path.
        QString chemin = argument;
        if (argument.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
            chemin = QUrl(argument).toLocalFile();
            if (chemin.isEmpty())
                return {};
        }
        const QFileInfo info(QDir(dossier_courant), chemin);
        if (!info.isFile() || !info.isReadable())
            return {};
        return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}

bool ouvrir_dans_editeur(EtatCommun& etat, QWidget* parent, const QString& fichier)
{
    // The file's name is the teacher's to check: it is shown under the question.
    if (!demander_accord(
            etat, parent, etat.texte_caption(765) + etat.fin_ligne + QDir::toNativeSeparators(fichier)))
        return false;
    etat.texte_retour = QStringLiteral("1") + fichier;
    Editeur editeur(etat, parent);
    // The confirmation was answered with a click: its end is not for the editor.
    GardeDoubleClic garde;
    garde.proteger(&editeur);
    garde.armer();
    editeur.exec();
    etat.texte_retour.clear();
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "fichier_resultats.h"
#include "common/texte_fichier.h"

#include "common/c_fic.h"
#include "platform/cp1252.h"

#include <QHash>

#include <utility>
#include <vector>

std::optional<QStringList> lire_resultats(const QString& chemin)
{
    // Delegates wholly to lire_lignes, so the line cutting and decoding are those of the shared
    // reader.
    return lire_lignes(chemin);
}

bool parcourir_resultats(const QString& chemin, const std::function<void(QStringView)>& ligne)
{
    const std::optional<QByteArray> octets = lire_octets(chemin);
    if (!octets)
        return false;
    // The whole text is decoded once, so each view handed to `ligne` is a slice of that one
    // string, gone when the function returns.
    const QByteArrayView texte = sans_signature(*octets);
    pour_chaque_ligne(cp1252::decoder(texte.data(), texte.size()), ligne);
    return true;
}

namespace {

// Positions 1 to n: cle(p) is the key at p, echanger(x, y) swaps two positions. The heap keeps its
// smallest key at the root, which goes to the end, so the keys come out in descending order.
template <typename Cle, typename Echanger> void trier_en_tas(int n, Cle&& cle, Echanger&& echanger)
{
    // i is the last heap position, m the next node to heapify while building, a the node being
    // sifted down. Building sifts m = n/2 down to 1; once m is 1, each pass swaps the root to
    // position i and shrinks the heap. Keys 3,1,2: sifting 1 gives 1,3,2; swapping root to 3 gives
    // 2,3,1; the next sift keeps 2 at the root and the swap gives 3,2,1.
    int i = n, m = n / 2, a = m;
    while (i > 1) {
        int j = 2 * a;
        while (j <= i) {
            // Takes the smaller child, so the root always holds the smallest key.
            if (j < i && cle(j) > cle(j + 1))
                ++j;
            if (cle(a) <= cle(j))
                break;
            echanger(a, j);
            a = j;
            j = 2 * j;
        }
        // Building ends only after the root itself was sifted; from then on m stays 1 and every
        // pass extracts.
        if (m == 1) {
            echanger(1, i);
            --i;
            a = 1;
        } else {
            --m;
            a = m;
        }
    }
}

} // namespace

void tri_tas(QStringList& lignes_triees, int n, int colonne)
{
    // An n larger than the list is cut to its size; a single line would make n/2 zero, and with
    // fewer than two there is nothing to sort anyway.
    n = std::min<int>(n, int(lignes_triees.size()));
    if (n < 2)
        return;
    // Keys in the file's own byte codes, so that e.g. the euro sign (0x80) sorts before 'é'
    // (0xE9); compared as unsigned bytes, a prefix being the smaller. All of them in one buffer.
    const qsizetype debut = std::max(colonne, 1) - 1;
    qsizetype total = 0;
    for (int p = 0; p < n; ++p)
        total += std::max<qsizetype>(0, lignes_triees[p].size() - debut);
    // Sized to the exact sum of key lengths, so the copy loop fills every byte and no view runs
    // past the end.
    QByteArray tampon(total, Qt::Uninitialized);
    // One slot more than n so the 1-based heap positions index it directly; slot 0 is unused.
    std::vector<QByteArrayView> cles(std::size_t(n) + 1);
    char* ecrit = tampon.data();
    for (int p = 1; p <= n; ++p) {
        const QString& l = lignes_triees[p - 1];
        const qsizetype taille = std::max<qsizetype>(0, l.size() - debut);
        for (qsizetype i = 0; i < taille; ++i)
            ecrit[i] = static_cast<char>(cp1252::octet(l[debut + i]));
        // The view points into tampon, which lives until the function returns, past the sort.
        cles[std::size_t(p)] = QByteArrayView(ecrit, taille);
        ecrit += taille;
    }
    trier_en_tas(
        n, [&](int p) { return cles[std::size_t(p)]; },
        [&](int x, int y) {
            // Keys (1-based) and lines (0-based) are swapped together so each key keeps following
            // its line.
            std::swap(cles[std::size_t(x)], cles[std::size_t(y)]);
            lignes_triees.swapItemsAt(x - 1, y - 1);
        });
}

void tri_tas(QList<QByteArrayView>& lignes_triees, int n, int colonne)
{
    n = std::min<int>(n, int(lignes_triees.size()));
    if (n < 2)
        return;
    const qsizetype debut = std::max(colonne, 1) - 1;
    QByteArrayView* l = lignes_triees.data();
    trier_en_tas(
        n,
        [&](int p) {
            const QByteArrayView v = l[p - 1];
            // No copy: the key is recomputed at each comparison as a slice of the line, the empty
            // view when the line ends before the column.
            return v.size() > debut ? v.sliced(debut) : QByteArrayView();
        },
        [&](int x, int y) { std::swap(l[x - 1], l[y - 1]); });
}

std::optional<OctetsResultats> lire_octets_resultats(const QString& chemin)
{
    std::optional<QByteArray> octets = lire_octets(chemin);
    if (!octets)
        return std::nullopt;
    OctetsResultats r;
    r.octets = std::move(*octets);
    // About one line in 82 bytes: one allocation for most files.
    r.lignes.reserve(r.octets.size() / 80 + 1);
    // The views point into r.octets, taken only after the move above, so they see its final
    // buffer.
    pour_chaque_ligne(QByteArrayView(r.octets), [&](QByteArrayView l) { r.lignes.append(l); });
    return r;
}

QList<QByteArrayView> trier_liste(
    const QList<QByteArrayView>& lignes, int colonne, QList<QByteArrayView>* hors_liste)
{
    // Only the lines the list can show are sorted.
    const int n = std::min<int>(int(lignes.size()), max_lignes_liste);
    QList<QByteArrayView> lignes_triees = lignes.mid(0, n);
    tri_tas(lignes_triees, n, colonne);
    // Appended to what *hors_liste already holds, never replacing it.
    if (hors_liste && lignes.size() > n)
        *hors_liste += lignes.mid(n);
    return lignes_triees;
}

QStringList en_texte(const QList<QByteArrayView>& lignes)
{
    QStringList textes;
    textes.reserve(lignes.size());
    for (QByteArrayView l : lignes)
        textes << cp1252::decoder(l.data(), l.size());
    return textes;
}

QStringList trier_liste(const QStringList& lignes, int colonne, QStringList* hors_liste)
{
    const int n = std::min<int>(int(lignes.size()), max_lignes_liste);
    QStringList lignes_triees = lignes.mid(0, n);
    tri_tas(lignes_triees, n, colonne);
    if (hors_liste && lignes.size() > n)
        *hors_liste += lignes.mid(n);
    return lignes_triees;
}

bool effacer_lignes_resultats(
    const QString& chemin, const QByteArrayList& choisies, QString* erreur, qsizetype* restantes, LignesEffacees* trace)
{
    // A count per line: choosing the same bytes twice removes two matching lines, not one.
    QHash<QByteArray, qsizetype> choisies_comptees;
    for (const QByteArray& l : choisies)
        ++choisies_comptees[l];
    qsizetype gardees = 0;
    const bool ecrit = modifier_partage(
        chemin,
        [&](std::optional<QByteArray>& contenu, QString*) {
            // Called again from a fresh read when the lock was taken over: starts afresh.
            QHash<QByteArray, qsizetype> a_effacer = choisies_comptees;
            gardees = 0;
            if (trace)
                *trace = LignesEffacees();
            // A file gone meanwhile has nothing left to delete.
            if (!contenu)
                return true;
            QByteArray reste;
            reste.reserve(contenu->size());
            pour_chaque_ligne(QByteArrayView(*contenu), [&](QByteArrayView ligne) {
                // Lines are met in file order, so the count removes the earliest copies. File
                // A,B,A,C with choisies {A} keeps B,A,C and gardees ends at 3.
                const auto trouvee = a_effacer.find(ligne.toByteArray());
                const bool enlevee = trouvee != a_effacer.end() && *trouvee > 0;
                if (trace) {
                    trace->avant << ligne.toByteArray();
                    trace->enlevee << enlevee;
                }
                if (enlevee) {
                    --*trouvee;
                    return;
                }
                reste += ligne;
                // Each kept line is written back with CRLF, whatever ending it had.
                reste += "\r\n";
                ++gardees;
            });
            *contenu = std::move(reste);
            return true;
        },
        erreur);
    // Set only when the write succeeded, from the last attempt's count.
    if (ecrit && restantes)
        *restantes = gardees;
    return ecrit;
}

bool annuler_effacement(const QString& chemin, const LignesEffacees& trace, QString* erreur)
{
    // Nothing was removed, so nothing is written.
    if (trace.vide())
        return true;
    return modifier_partage(
        chemin,
        [&](std::optional<QByteArray>& contenu, QString*) {
            QByteArrayList maintenant;
            if (contenu)
                pour_chaque_ligne(QByteArrayView(*contenu), [&](QByteArrayView l) { maintenant << l.toByteArray(); });
            QHash<QByteArray, qsizetype> presentes;
            for (const QByteArray& l : maintenant)
                ++presentes[l];
            // The file as it was, less what was deleted since by others, with our lines back.
            QByteArray nouveau;
            QHash<QByteArray, qsizetype> reprises;
            for (qsizetype i = 0; i < trace.avant.size(); ++i) {
                const QByteArray& l = trace.avant[i];
                // A line the deletion left in place comes back only if the current file still has
                // a copy of it; reprises notes it so the second loop does not add it again.
                // Removed lines always come back.
                if (!trace.enlevee.value(i)) {
                    if (presentes.value(l) <= 0)
                        continue;
                    --presentes[l];
                    ++reprises[l];
                }
                nouveau += l;
                nouveau += "\r\n";
            }
            // Then what others added meanwhile, in its order.
            for (const QByteArray& l : maintenant) {
                // Skips one current copy for each line already placed. Before A,B,C with B
                // removed, now A,C,D: the first loop gives A,B,C, this one adds only D; had C been
                // deleted meanwhile, the result is A,B,D.
                if (reprises.value(l) > 0) {
                    --reprises[l];
                    continue;
                }
                nouveau += l;
                nouveau += "\r\n";
            }
            contenu = std::move(nouveau);
            return true;
        },
        erreur);
}

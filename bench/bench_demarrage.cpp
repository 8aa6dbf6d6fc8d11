// Start-up of the program against a bare full-screen Qt Widgets window: each is started in turn,
// many times, up to its first painted window (both end there, on the benchmark's variable).
// Prints the median of the time ratios of each pair and the peak memory of each program.
//   bench_demarrage [runs] [platform]     platform: offscreen (default) or xcb (needs DISPLAY)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Mesure {
    double ms = 0;
    long kio = 0; // peak resident memory
    bool ok = false;
};

double maintenant_ms()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Mesure lancer(const char* programme)
{
    Mesure m;
    char* arguments[] = { const_cast<char*>(programme), nullptr };
    pid_t pid = 0;
    const double debut = maintenant_ms();
    if (posix_spawn(&pid, programme, nullptr, nullptr, arguments, environ) != 0)
        return m;
    int statut = 0;
    rusage usage {};
    if (wait4(pid, &statut, 0, &usage) != pid)
        return m;
    m.ms = maintenant_ms() - debut;
    m.kio = usage.ru_maxrss;
    m.ok = WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    return m;
}

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

} // namespace

int main(int argc, char** argv)
{
    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const char* plateforme = argc > 2 ? argv[2] : "offscreen";
    setenv("QT_QPA_PLATFORM", plateforme, 1);
    setenv("ZUMI_BANC_QUITTER_APRES_AFFICHAGE", "1", 1);
    const char* nue = FENETRE_NUE;
    const char* zumi = PROGRAMME_ZUMI;

    // One start of each first, so that both find their libraries in the cache.
    if (!lancer(nue).ok || !lancer(zumi).ok) {
        std::fprintf(stderr, "a program did not start and end by itself\n");
        return 1;
    }
    std::vector<double> t_nue, t_zumi, ratios, m_nue, m_zumi;
    for (int i = 0; i < tours; ++i) {
        // Alternate which one goes first, so that neither always follows the other.
        const bool nue_avant = i % 2 == 0;
        const Mesure a = lancer(nue_avant ? nue : zumi);
        const Mesure b = lancer(nue_avant ? zumi : nue);
        const Mesure& n = nue_avant ? a : b;
        const Mesure& z = nue_avant ? b : a;
        if (!n.ok || !z.ok) {
            std::fprintf(stderr, "run %d failed\n", i);
            return 1;
        }
        t_nue.push_back(n.ms);
        t_zumi.push_back(z.ms);
        ratios.push_back(z.ms / n.ms);
        m_nue.push_back(double(n.kio));
        m_zumi.push_back(double(z.kio));
    }
    const double pic_nue = *std::max_element(m_nue.begin(), m_nue.end());
    const double pic_zumi = *std::max_element(m_zumi.begin(), m_zumi.end());
    std::printf("platform %s, %d runs of each, alternated\n", plateforme, tours);
    std::printf("%-14s %12s %16s %16s\n", "", "median ms", "median peak MB", "highest peak MB");
    std::printf(
        "%-14s %12.1f %16.1f %16.1f\n", "bare window", mediane(t_nue), mediane(m_nue) / 1024, pic_nue / 1024);
    std::printf(
        "%-14s %12.1f %16.1f %16.1f\n", "zumi", mediane(t_zumi), mediane(m_zumi) / 1024, pic_zumi / 1024);
    std::printf("median of the ratios zumi / bare: %.2f   (goal <= 1.30)\n", mediane(ratios));
    std::printf("peak memory zumi - bare (medians): %+.1f MB   (goal <= +10)\n",
        (mediane(m_zumi) - mediane(m_nue)) / 1024);
    return 0;
}

// A child for the tests of what children inherit: appends to the file that
// $LISTADESCRIPTORES_SALIDA names one line with every descriptor it holds,
// "N=target" separated by blanks, and exits 0 whatever its arguments.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const char *salida = std::getenv("LISTADESCRIPTORES_SALIDA");
    if (!salida)
        return 0;
    std::string linea;
    if (DIR *d = opendir("/proc/self/fd")) {
        const int propio = dirfd(d);
        while (const dirent *e = readdir(d)) {
            if (e->d_name[0] == '.' || std::atoi(e->d_name) == propio)
                continue;
            char destino[512] = {};
            const std::string ruta = std::string("/proc/self/fd/") + e->d_name;
            const ssize_t n = readlink(ruta.c_str(), destino, sizeof destino - 1);
            linea += std::string(linea.empty() ? "" : " ") + e->d_name + "=" + (n > 0 ? destino : "?");
        }
        closedir(d);
    }
    linea += '\n';
    const int fd = open(salida, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return 1;
    const ssize_t escrito = write(fd, linea.data(), linea.size());
    close(fd);
    return escrito == ssize_t(linea.size()) ? 0 : 1;
}

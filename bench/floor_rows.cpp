// The floor of a long rib table: a bare printf loop printing the same rows.
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const double step = argc > 1 ? std::atof(argv[1]) : 0.1;
    const double radius = 1500;
    const double focus = 1500;
    double x = 0;
    while (radius > x) {
        std::printf("%.2f , %.2f \n", x, x * x / (4 * focus));
        x = step + x;
    }
    std::printf("%.2f , %.2f \n", radius, radius * radius / (4 * focus));
    return 0;
}

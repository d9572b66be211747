// The dish fit on points of known paraboloids: the focus, the vertex and the surface error
// recovered, exactly where the points are exactly enough; bad points get their messages.
#include "calc/dishfit.h"
#include "physics/radio.h"
#include "runtime/formatting.h"
#include "testsupport.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

struct Known
{
    double focus;
    double x0;
    double y0;
    double c;
};

// Points of the paraboloid h = r² / (4f) above its vertex, each moved along the normal by
// noise of the given RMS from a fixed seed; gives the noise's own RMS.
double makePoints(PointKind kind, const Known &dish, double radius, double step, double noise,
                  std::vector<MeasuredPoint> &points)
{
    std::mt19937 generator(20250216);
    std::normal_distribution<double> normal(0, noise);
    double squares = 0;
    const double a = 1 / (4 * dish.focus);
    const auto add = [&](double u, double v) {
        const double r = std::hypot(u, v);
        const double n = noise > 0 ? normal(generator) : 0;
        squares += n * n;
        // The normal of h = a·r² at r leans towards the axis by atan(2ar).
        const double slope = std::atan(2 * a * r);
        const double rr = r - n * std::sin(slope);
        const double h = a * r * r + n * std::cos(slope);
        const double ux = r > 0 ? u / r : 0;
        const double uy = r > 0 ? v / r : 0;
        if (kind == PointKind::Surface)
            points.push_back({dish.x0 + rr * ux, dish.y0 + rr * uy, dish.c + h});
        else
            points.push_back({dish.x0 + (u >= 0 ? rr : -rr), 0, dish.c - h});
    };
    for (double u = -radius; u <= radius + 1e-9; u += step) {
        if (kind == PointKind::Profile) {
            add(u, 0);
            continue;
        }
        for (double v = -radius; v <= radius + 1e-9; v += step) {
            if (std::hypot(u, v) <= radius)
                add(u, v);
        }
    }
    return std::sqrt(squares / double(points.size()));
}

} // namespace

class TestDishFit : public QObject
{
    Q_OBJECT

private slots:
    void fewPointsOfPureNoise_data();
    void fewPointsOfPureNoise();
    void standardErrorsHold();
    void farFromTheOrigin();
    void pointsThatSayTooLittle_data();
    void pointsThatSayTooLittle();
    void knownDishes_data();
    void knownDishes();
    void fewestPoints_data();
    void fewestPoints();
    void tiltedDishes_data();
    void tiltedDishes();
    void offsetDish_data();
    void offsetDish();
    void deviationSigns_data();
    void deviationSigns();
    void ownDiameter();
    void goodUpToItsEdge_data();
    void goodUpToItsEdge();
    void badPoints_data();
    void badPoints();
    void ruze_data();
    void ruze();
    void csv_data();
    void csv();
};

void TestDishFit::knownDishes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("focus");
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("noise");
    QTest::addColumn<double>("vertexShare"); // of the focus, within which the vertex is found
    const int profile = int(PointKind::Profile);
    const int surface = int(PointKind::Surface);
    QTest::newRow("profile, centred, clean") << profile << 1200.0 << 0.0 << 0.0 << 0.0 << 0.01;
    QTest::newRow("profile, offset, 0.5 mm") << profile << 1200.0 << 37.0 << 0.0 << 0.5 << 0.01;
    QTest::newRow("profile, deep, offset, 2 mm") << profile << 450.0 << -120.0 << 0.0 << 2.0 << 0.01;
    QTest::newRow("surface, centred, clean") << surface << 900.0 << 0.0 << 0.0 << 0.0 << 0.01;
    QTest::newRow("surface, offset, 0.3 mm") << surface << 900.0 << 12.0 << -7.0 << 0.3 << 0.01;
    // On a shallow dish a small tilt and a shift of the vertex by twice the focus times it look
    // alike; the noise chooses between them.
    QTest::newRow("surface, flat, offset, 1 mm") << surface << 2500.0 << -40.0 << 25.0 << 1.0 << 0.03;
}

void TestDishFit::knownDishes()
{
    QFETCH(int, kind);
    QFETCH(double, focus);
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(double, noise);
    QFETCH(double, vertexShare);
    std::vector<MeasuredPoint> points;
    const bool surface = PointKind(kind) == PointKind::Surface;
    const double rms = makePoints(PointKind(kind), {focus, x0, y0, 100}, 1000, surface ? 50 : 5, noise, points);
    const Outcome<DishFit> outcome = fitDish(PointKind(kind), points);
    QVERIFY(std::holds_alternative<DishFit>(outcome));
    const DishFit &fit = std::get<DishFit>(outcome);
    // The axis's tilt is fitted too, which leaves a flat dish's focus a little freer.
    QVERIFY2(std::abs(fit.focus - focus) < 0.002 * focus, qPrintable(QString::number(fit.focus)));
    QVERIFY(std::abs(fit.vertexX - x0) < vertexShare * focus);
    QVERIFY(std::abs(fit.vertexY - y0) < vertexShare * focus);
    if (noise == 0)
        QVERIFY2(fit.rms < 1e-6, qPrintable(QString::number(fit.rms)));
    else
        QVERIFY2(std::abs(fit.rms - rms) < 0.1 * rms, qPrintable(QString("%1 against %2").arg(fit.rms).arg(rms)));
    QVERIFY(std::abs(fit.deviations[fit.largest]) >= fit.rms);
    QCOMPARE(int(fit.losses.size()), int(std::size(kRuzeBands)));
    QVERIFY(std::abs(fit.rimDepth - fit.diameter * fit.diameter / (16 * fit.focus)) < 1e-9 * fit.rimDepth);
}

void TestDishFit::fewestPoints_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fewest");
    // The vertex, the tilt and the focus, and three points more to tell the surface's error:
    // three points on a profile fit any parabola and would promise 24 GHz.
    QTest::newRow("a profile") << int(PointKind::Profile) << 7;
    QTest::newRow("a surface") << int(PointKind::Surface) << 9;
}

void TestDishFit::fewestPoints()
{
    QFETCH(int, kind);
    QFETCH(int, fewest);
    const double a = 1 / (4 * 600.0);
    std::vector<MeasuredPoint> points;
    for (int i = 0; i < fewest; ++i) {
        const double x = -450 + 900.0 * i / (fewest - 1);
        const double y = PointKind(kind) == PointKind::Surface ? 300 * std::sin(i * 2.1) : 0;
        if (PointKind(kind) == PointKind::Profile)
            points.push_back({x, 0, 80 - a * (x - 10) * (x - 10)});
        else
            points.push_back({x, y, a * ((x - 10) * (x - 10) + (y + 5) * (y + 5)) + 3});
    }
    const DishFit fit = std::get<DishFit>(fitDish(PointKind(kind), points, 1200));
    QVERIFY(std::abs(fit.focus - 600) < 1e-6);
    QVERIFY(std::abs(fit.vertexX - 10) < 1e-6);
    QVERIFY(fit.rms < 1e-6);
    QCOMPARE(fit.diameter, 1200.0);
    QVERIFY(std::abs(fit.rimDepth - 150) < 1e-6);
    points.pop_back();
    const Outcome<DishFit> refused = fitDish(PointKind(kind), points, 1200);
    QVERIFY(std::holds_alternative<CheckMessage>(refused));
    QVERIFY(std::get<CheckMessage>(refused).text.find(std::to_string(fewest) + " 点以上") != std::string::npos);
}

// A paraboloid of focus f in its own frame, the aperture points (u, v) given, each moved along
// its normal by noise; then turned so that its axis leans `tilt` degrees from z towards the
// azimuth `towards` (from x towards y), its vertex at (x0, 0, c). A profile keeps v = 0 and
// is given as depth. Gives the noise's RMS.
double placeTilted(PointKind kind, double focus, double tilt, double towards, double x0, double c, double noise,
                   const std::vector<std::pair<double, double>> &aperture, std::vector<MeasuredPoint> &points)
{
    const double deg = M_PI / 180;
    const double n[3] = {std::sin(tilt * deg) * std::cos(towards * deg), std::sin(tilt * deg) * std::sin(towards * deg),
                         std::cos(tilt * deg)};
    // e1 in the plane of the tilt, square to the axis; e2 = n × e1.
    double e1[3] = {std::cos(tilt * deg) * std::cos(towards * deg), std::cos(tilt * deg) * std::sin(towards * deg),
                    -std::sin(tilt * deg)};
    const double e2[3] = {n[1] * e1[2] - n[2] * e1[1], n[2] * e1[0] - n[0] * e1[2], n[0] * e1[1] - n[1] * e1[0]};
    std::mt19937 generator(20261222);
    std::normal_distribution<double> normal(0, noise);
    const double a = 1 / (4 * focus);
    double squares = 0;
    for (const auto &[u0, v0] : aperture) {
        const double r = std::hypot(u0, v0);
        const double move = noise > 0 ? normal(generator) : 0;
        squares += move * move;
        // Along the normal (−2a·u, −2a·v, 1)/√(1 + 4a²r²).
        const double length = std::sqrt(1 + 4 * a * a * r * r);
        const double u = u0 - move * 2 * a * u0 / length;
        const double v = v0 - move * 2 * a * v0 / length;
        const double h = a * r * r + move / length;
        const double p[3] = {x0 + u * e1[0] + v * e2[0] + h * n[0], u * e1[1] + v * e2[1] + h * n[1],
                             c + u * e1[2] + v * e2[2] + h * n[2]};
        points.push_back(kind == PointKind::Surface ? MeasuredPoint{p[0], p[1], p[2]} : MeasuredPoint{p[0], 0, -p[2]});
    }
    return std::sqrt(squares / double(aperture.size()));
}

// A circle of diameter `diameter` about (centre, 0), points `step` apart; a profile its
// diameter along u.
std::vector<std::pair<double, double>> aperturePoints(PointKind kind, double diameter, double centre, double step)
{
    std::vector<std::pair<double, double>> found;
    for (double u = -diameter / 2; u <= diameter / 2 + 1e-9; u += step) {
        if (kind == PointKind::Profile) {
            found.push_back({centre + u, 0});
            continue;
        }
        for (double v = -diameter / 2; v <= diameter / 2 + 1e-9; v += step) {
            if (std::hypot(u, v) <= diameter / 2)
                found.push_back({centre + u, v});
        }
    }
    return found;
}

void TestDishFit::tiltedDishes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<double>("towards");
    QTest::addColumn<double>("noise");
    const int profile = int(PointKind::Profile);
    const int surface = int(PointKind::Surface);
    // An axis-fixed fit gave 452.0 mm and an RMS of 3.25 mm for the profile tilted 10°, and
    // 478.9 mm and 0.84 mm for the cloud tilted 3° with 0.47 mm of noise.
    QTest::newRow("a profile tilted 10°, clean") << profile << 10.0 << 0.0 << 0.0;
    QTest::newRow("a profile tilted −6°, 0.1 mm") << profile << -6.0 << 0.0 << 0.1;
    QTest::newRow("a surface tilted 3°, 0.47 mm") << surface << 3.0 << 0.0 << 0.47;
    QTest::newRow("a surface tilted 4° towards y and x, clean") << surface << 4.0 << 120.0 << 0.0;
}

void TestDishFit::tiltedDishes()
{
    QFETCH(int, kind);
    QFETCH(double, tilt);
    QFETCH(double, towards);
    QFETCH(double, noise);
    const PointKind k = PointKind(kind);
    std::vector<MeasuredPoint> points;
    const double rms = placeTilted(k, 480, tilt, towards, 15, 40, noise,
                                   aperturePoints(k, 1200, 0, k == PointKind::Surface ? 10 : 5), points);
    const DishFit fit = std::get<DishFit>(fitDish(k, points));
    QVERIFY2(std::abs(fit.focus - 480) < 0.1, qPrintable(QString::number(fit.focus, 'f', 3)));
    QVERIFY2(std::abs(std::abs(fit.tiltDeg) - std::abs(tilt)) < 0.05, qPrintable(QString::number(fit.tiltDeg, 'f', 3)));
    if (k == PointKind::Surface)
        QVERIFY(std::abs(std::atan2(fit.tiltYDeg, fit.tiltXDeg) * 180 / M_PI - towards) < 1);
    if (noise == 0)
        QVERIFY2(fit.rms < 1e-6, qPrintable(QString::number(fit.rms)));
    else
        QVERIFY2(std::abs(fit.rms - rms) < 0.05 * rms, qPrintable(QString("%1 against %2").arg(fit.rms).arg(rms)));
    // Gaussian noise has its few points past 4 σ in a large cloud; clean points none.
    if (noise == 0)
        QVERIFY(fit.excluded.empty());
    QVERIFY(!fit.offset);
}

void TestDishFit::offsetDish_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("the long axis's profile") << int(PointKind::Profile);
    QTest::newRow("the surface") << int(PointKind::Surface);
}

void TestDishFit::offsetDish()
{
    // The 460 × 500 × 43 mm offset dish: its parent's focus 282.95 mm, its aperture 460 mm
    // across, centred 241.1 mm off the axis; measured lying on its rim, the rim plane's normal
    // up, the axis 23.07° from it.
    QFETCH(int, kind);
    const PointKind k = PointKind(kind);
    const double focus = 460.0 * 460 * 460 / (16 * 43 * 500);
    const double yc = 2 * focus * std::sqrt((500.0 / 460) * (500.0 / 460) - 1);
    const double angle = std::acos(460.0 / 500) * 180 / M_PI;
    std::vector<MeasuredPoint> points;
    // An arc far off the axis holds the focus loosely: the profile is measured finer.
    const bool surface = k == PointKind::Surface;
    placeTilted(k, focus, angle, 0, 0, 0, surface ? 0.1 : 0.05, aperturePoints(k, 460, yc, surface ? 10 : 5), points);
    const DishFit fit = std::get<DishFit>(fitDish(k, points));
    QVERIFY2(std::abs(fit.focus - focus) < 0.5, qPrintable(QString::number(fit.focus)));
    QVERIFY(fit.offset);
    QVERIFY2(std::abs(fit.offset->apertureMm - 460) < 2, qPrintable(QString::number(fit.offset->apertureMm)));
    QVERIFY2(std::abs(fit.offset->offsetMm - yc) < 2, qPrintable(QString::number(fit.offset->offsetMm)));
    QVERIFY2(std::abs(fit.offset->offsetAngleDeg - angle) < 0.3, qPrintable(QString::number(fit.offset->offsetAngleDeg)));
    QVERIFY2(std::abs(fit.offset->heightMm - 500) < 3, qPrintable(QString::number(fit.offset->heightMm)));
    QVERIFY2(std::abs(fit.offset->depthMm - 43) < 0.5, qPrintable(QString::number(fit.offset->depthMm)));
    QVERIFY2(std::abs(std::abs(fit.tiltDeg) - angle) < 0.3, qPrintable(QString::number(fit.tiltDeg)));
}

void TestDishFit::deviationSigns_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("moved"); // along the normal, towards the focus positive
    QTest::newRow("a profile point towards the focus") << int(PointKind::Profile) << 1.0;
    QTest::newRow("a profile point away from it") << int(PointKind::Profile) << -1.0;
    QTest::newRow("a surface point towards the focus") << int(PointKind::Surface) << 1.0;
    QTest::newRow("a surface point away from it") << int(PointKind::Surface) << -1.0;
}

void TestDishFit::deviationSigns()
{
    // One point of an exact paraboloid (f = 500 mm) moved 1 mm along its normal: far beyond
    // the others, it is left out and named, and its deviation is the move with its sign.
    QFETCH(int, kind);
    QFETCH(double, moved);
    const bool surface = PointKind(kind) == PointKind::Surface;
    const double a = 1 / (4 * 500.0);
    std::vector<MeasuredPoint> points;
    for (int i = -20; i <= 20; ++i) {
        for (int j = surface ? -20 : 0; j <= (surface ? 20 : 0); ++j) {
            const double x = 25.0 * i;
            const double y = 25.0 * j;
            const double h = a * (x * x + y * y);
            points.push_back({x, y, surface ? h : 300 - h});
        }
    }
    // The point at r = 300 mm: its inward normal (towards the axis and up) is (−2ar, 1)/√(1 + 4a²r²).
    const std::size_t at = surface ? std::size_t(32 * 41 + 20) : 32;
    QCOMPARE(points[at].x, 300.0);
    const double r = 300;
    const double length = std::sqrt(1 + 4 * a * a * r * r);
    points[at].x -= moved * 2 * a * r / length;
    points[at].value += (surface ? 1 : -1) * moved / length;
    const DishFit fit = std::get<DishFit>(fitDish(PointKind(kind), points));
    const double deviation = fit.deviations[at];
    QVERIFY2(std::abs(deviation - moved) < 1e-6, qPrintable(QString::number(deviation)));
    QCOMPARE(fit.excluded, std::vector<std::size_t>{at});
    QVERIFY(fit.rms < 1e-6);
    const std::vector<std::string> lines = dishFitLines(fit, points);
    const std::string named = "Исключено точек 1 (дальше 4 СКО): " + std::to_string(at + 1) + " (" + (moved > 0 ? "" : "-")
                              + "1.00 mm)";
    QVERIFY(std::find(lines.begin(), lines.end(), named) != lines.end());
}

void TestDishFit::ownDiameter()
{
    // Without a diameter the fit takes twice its farthest point from the axis it found: points
    // from 37 − 620 to 37 + 580 mm about a vertex at 37 mm reach 620 mm out.
    const double a = 1 / (4 * 480.0);
    std::vector<MeasuredPoint> points;
    for (double x = 37 - 620; x <= 37 + 580; x += 10)
        points.push_back({x, 0, 200 - a * (x - 37) * (x - 37)});
    const DishFit fit = std::get<DishFit>(fitDish(PointKind::Profile, points));
    QVERIFY(std::abs(fit.diameter - 1240) < 1e-6);
    QVERIFY(std::abs(fit.rimDepth - 620 * 620 * a) < 1e-6);
    QCOMPARE(std::get<DishFit>(fitDish(PointKind::Profile, points, 1200)).diameter, 1200.0);
}

void TestDishFit::goodUpToItsEdge_data()
{
    QTest::addColumn<double>("scale"); // of the RMS that loses exactly 1 dB at 10368 MHz
    QTest::addColumn<int>("band");
    QTest::newRow("just under 1 dB at 10368") << 1 - 1e-9 << 10368;
    QTest::newRow("just over it") << 1 + 1e-9 << 5760;
    QTest::newRow("far under") << 0.1 << 24048;
}

void TestDishFit::goodUpToItsEdge()
{
    QFETCH(double, scale);
    QFETCH(int, band);
    // 1 dB at 10368 MHz: 685.8·(ε/λ)² = 1, ε = λ/√685.8 with λ = 299792.458/10368 mm.
    const double rms = 299792.458 / 10368 / std::sqrt(685.8) * scale;
    QCOMPARE(highestBandUnder1Db(ruzeLosses(rms)), std::optional<int>(band));
}

void TestDishFit::badPoints_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("points"); // "x,y,value;…"
    QTest::addColumn<QString>("message");
    const int profile = int(PointKind::Profile);
    const int surface = int(PointKind::Surface);
    QTest::newRow("three profile points") << profile << "0,0,10;100,0,5;200,0,1"
                                          << "断面の当てはめには 7 点以上が要ります（頂点、軸の傾き、焦点の 4 つと、面の誤差に 3 点）";
    QTest::newRow("four surface points") << surface << "0,0,1;1,0,2;0,1,2;1,1,3"
                                         << "面の当てはめには 9 点以上が要ります（頂点、軸の傾き、焦点の 6 つと、面の誤差に 3 点）";
    QTest::newRow("surface points on a line") << surface << "0,0,1;100,0,2;200,0,5;300,0,10;400,0,17;500,0,26;600,0,37;"
                                                            "700,0,50;800,0,65"
                                              << "点が一直線に並んでいるか、重なっていて、放物面が決まりません";
    QTest::newRow("profile points at one x") << profile << "50,0,1;50,0,2;50,0,3;50,0,4;50,0,5;50,0,6;50,0,7"
                                             << "点が一直線に並んでいるか、重なっていて、放物面が決まりません";
    QTest::newRow("a profile that bulges") << profile << "-300,0,0;-200,0,-5;-100,0,-8;0,0,-9;100,0,-8;200,0,-5;300,0,0"
                                           << "当てはめた面がパラボラになりません（凸面か平面です）";
    QTest::newRow("a flat surface") << surface << "0,0,1;100,0,1;0,100,1;100,100,1;50,30,1;20,80,1;70,10,1;90,60,1;"
                                                  "30,40,1"
                                    << "当てはめた面がパラボラになりません（凸面か平面です）";
}

void TestDishFit::badPoints()
{
    QFETCH(int, kind);
    QFETCH(QString, points);
    QFETCH(QString, message);
    std::vector<MeasuredPoint> measured;
    for (const QString &point : points.split(';')) {
        const QStringList xyz = point.split(',');
        measured.push_back({xyz[0].toDouble(), xyz[1].toDouble(), xyz[2].toDouble()});
    }
    const Outcome<DishFit> outcome = fitDish(PointKind(kind), measured);
    QVERIFY(std::holds_alternative<CheckMessage>(outcome));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
}

void TestDishFit::ruze_data()
{
    QTest::addColumn<double>("rms");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("loss");
    QTest::newRow("1 mm at 10368 MHz") << 1.0 << 10368.0 << "0.82";
    QTest::newRow("3 mm at 1296 MHz") << 3.0 << 1296.0 << "0.12";
    QTest::newRow("a sixteenth of a wavelength") << 299792.458 / 5760 / 16 << 5760.0 << "2.68";
}

void TestDishFit::ruze()
{
    QFETCH(double, rms);
    QFETCH(double, mhz);
    QFETCH(QString, loss);
    QCOMPARE(QString::fromStdString(twoDecimals(ruzeLossDb(rms, mhz))), loss);
}

void TestDishFit::csv_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("message"); // or the first point, "x y value"
    QTest::newRow("a profile with a header") << QByteArray("x_mm,depth_mm\r\n0,120\r\n100,118\r\n") << 2 << "0 0 120";
    QTest::newRow("a surface without one") << QByteArray("0,0,1\n10,0,1.1\n\n0,10,1.1\n") << 3 << "0 0 1";
    QTest::newRow("columns by their names") << QByteArray("depth_mm,x_mm\n120,-600\n118,-500\n") << 2 << "-600 0 120";
    QTest::newRow("a spreadsheet's UTF-8 mark and semicolons")
        << QByteArray("\xEF\xBB\xBFx_mm;depth_mm\n\"-600\";120\n-500;118\n") << 2 << "-600 0 120";
    QTest::newRow("a surface by name, with tabs") << QByteArray("z_mm\tx_mm\ty_mm\n1\t0\t5\n") << 1 << "0 5 1";
    QTest::newRow("a malformed row") << QByteArray("x_mm,depth_mm\n0,120\n100;118\n200,110\n") << 0
                                     << "p.csv の 3 行目が読めません（列の数が違います）";
    QTest::newRow("a row of letters") << QByteArray("x_mm,depth_mm\n0,120\n\nabc,1\n") << 0
                                      << "p.csv の 4 行目、1 列目（x_mm）の 'abc' は数ではありません";
    QTest::newRow("a blank inside a number") << QByteArray("x_mm,depth_mm\n0,120\n6 00,1\n") << 0
                                             << "p.csv の 3 行目、1 列目（x_mm）の '6 00' は数ではありません";
    QTest::newRow("an empty field") << QByteArray("x_mm,depth_mm\n0,\n") << 0 << "p.csv の 2 行目、2 列目（depth_mm）が空です";
    // A typo in the first point is no header: it is refused, not dropped.
    QTest::newRow("a typo in the first point") << QByteArray("O,-5.5\n100,-4\n") << 0
                                               << "p.csv の最初の行は x_mm,depth_mm か x_mm,y_mm,z_mm の見出しにしてください";
    QTest::newRow("a column twice") << QByteArray("x_mm,depth_mm,x_mm\n0,1,2\n") << 0
                                    << "p.csv の 1 行目の見出しに x_mm が二つあります: どちらの列を読むか決められません";
    QTest::newRow("four columns") << QByteArray("1,2,3,4\n") << 0 << "p.csv は x_mm,depth_mm か x_mm,y_mm,z_mm の表にしてください";
    QTest::newRow("a header only") << QByteArray("x_mm,depth_mm\n") << 0 << "p.csv に点がありません";
    QTest::newRow("a quote left open") << QByteArray("x_mm,depth_mm\n\"0,120\n100,118\n") << 0
                                       << "p.csv の 2 行目の引用符 \" が閉じていません";
}

void TestDishFit::csv()
{
    QFETCH(QByteArray, text);
    QFETCH(int, points);
    QFETCH(QString, message);
    const Outcome<PointTable> read = readPointsCsv(text.toStdString(), "p.csv");
    if (points == 0) {
        QVERIFY(std::holds_alternative<CheckMessage>(read));
        QCOMPARE(QString::fromStdString(std::get<CheckMessage>(read).text), message);
        return;
    }
    const std::vector<MeasuredPoint> &found = std::get<PointTable>(read).points;
    QCOMPARE(int(found.size()), points);
    QCOMPARE(QString("%1 %2 %3").arg(found[0].x).arg(found[0].y).arg(found[0].value), message);
}

void TestDishFit::fewPointsOfPureNoise_data()
{
    QTest::addColumn<int>("side"); // points across a square grid
    QTest::newRow("9, the fewest a surface takes") << 3;
    QTest::newRow("16") << 4;
}

void TestDishFit::fewPointsOfPureNoise()
{
    // A 1.2 m dish of F 480 mm measured with nothing but Gaussian noise of 0.5 mm, 40 times:
    // a fit never refuses for the points it would leave out, a 4σ rule leaves a point out about
    // as rarely as 4σ should (6·10⁻⁵ a point), not once in a few fits, and the surface error is
    // the noise's on average, not a third of it for the unknowns that the few points fitted.
    QFETCH(int, side);
    int refused = 0;
    int leftOut = 0;
    double squares = 0;
    for (unsigned draw = 0; draw < 40; ++draw) {
        std::mt19937 random(draw);
        std::normal_distribution<double> noise(0, 0.5);
        std::vector<MeasuredPoint> points;
        for (int i = 0; i < side; ++i) {
            for (int j = 0; j < side; ++j) {
                const double x = -500 + 1000.0 * i / (side - 1);
                const double y = -500 + 1000.0 * j / (side - 1);
                points.push_back({x, y, (x * x + y * y) / (4 * 480) + noise(random)});
            }
        }
        const Outcome<DishFit> fit = fitDish(PointKind::Surface, points);
        if (std::holds_alternative<CheckMessage>(fit)) {
            ++refused;
            continue;
        }
        leftOut += int(std::get<DishFit>(fit).excluded.size() + std::get<DishFit>(fit).farButKept.size());
        squares += std::get<DishFit>(fit).rms * std::get<DishFit>(fit).rms;
    }
    QCOMPARE(refused, 0);
    QVERIFY2(leftOut <= 1, qPrintable(QString::number(leftOut)));
    // The surface error is the noise's, the six unknowns fitted taken into account: along the
    // normal, the vertical noise times the cosine of the surface's slope.
    double normal = 0;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const double r = std::hypot(-500 + 1000.0 * i / (side - 1), -500 + 1000.0 * j / (side - 1));
            normal += std::pow(0.5 * std::cos(std::atan(2 * r / (4 * 480))), 2);
        }
    }
    const double expected = normal / (side * side);
    QVERIFY2(std::abs(squares / 40 / expected - 1) < 0.25, qPrintable(QString("%1 against %2").arg(squares / 40).arg(expected)));
}

void TestDishFit::standardErrorsHold()
{
    // The focus's standard error that each fit gives against the spread of the foci of 60 fits
    // of as many noisy profiles of one dish: the two within a third of each other.
    std::vector<double> foci;
    double reported = 0;
    for (unsigned draw = 0; draw < 60; ++draw) {
        std::mt19937 random(draw);
        std::normal_distribution<double> noise(0, 0.5);
        std::vector<MeasuredPoint> points;
        for (int i = 0; i <= 12; ++i) {
            const double x = 100.0 * i - 600;
            points.push_back({x, 0, 187.5 - x * x / (4 * 480) + noise(random)});
        }
        const Outcome<DishFit> fit = fitDish(PointKind::Profile, points);
        QVERIFY(std::holds_alternative<DishFit>(fit) && std::get<DishFit>(fit).errors);
        foci.push_back(std::get<DishFit>(fit).focus);
        reported += std::get<DishFit>(fit).errors->focus / 60;
    }
    double mean = 0;
    for (const double f : foci)
        mean += f / 60;
    double spread = 0;
    for (const double f : foci)
        spread += (f - mean) * (f - mean) / 59;
    spread = std::sqrt(spread);
    QVERIFY2(reported > spread / 1.33 && reported < spread * 1.33,
             qPrintable(QString("reported %1, spread %2").arg(reported).arg(spread)));
}

void TestDishFit::farFromTheOrigin()
{
    // The same profile measured from a reference a kilometre and a million kilometres off: the
    // same dish, not "points on a line".
    std::vector<MeasuredPoint> points;
    for (int i = 0; i <= 12; ++i) {
        const double x = 100.0 * i - 600;
        points.push_back({x, 0, 187.5 - x * x / (4 * 480) + (i % 2 ? 0.3 : -0.3)});
    }
    const double focus = std::get<DishFit>(fitDish(PointKind::Profile, points)).focus;
    for (const double offset : {1e6, 1e15}) {
        std::vector<MeasuredPoint> moved = points;
        for (MeasuredPoint &p : moved)
            p.x += offset;
        const Outcome<DishFit> fit = fitDish(PointKind::Profile, moved);
        QVERIFY2(std::holds_alternative<DishFit>(fit), qPrintable(QString::number(offset)));
        QVERIFY2(std::abs(std::get<DishFit>(fit).focus - focus) < 2, qPrintable(QString::number(offset)));
    }
}

void TestDishFit::pointsThatSayTooLittle_data()
{
    QTest::addColumn<double>("scale"); // of the coordinates
    QTest::addColumn<bool>("halfOnly"); // the profile from the vertex to the rim alone
    QTest::addColumn<QString>("said");
    QTest::newRow("measured in metres") << 0.001 << false << "座標は mm ではなく m で書かれているようです";
    QTest::newRow("the centre to the rim") << 1.0 << true << "点が頂点の片側だけにあり、焦点距離は確かではありません";
}

void TestDishFit::pointsThatSayTooLittle()
{
    QFETCH(double, scale);
    QFETCH(bool, halfOnly);
    QFETCH(QString, said);
    std::vector<MeasuredPoint> points;
    for (int i = halfOnly ? 6 : 0; i <= 12; ++i) {
        const double x = 100.0 * i - 600;
        // The depth below a straight edge across the rim, 187.5 mm at the centre.
        points.push_back({x * scale, 0, (187.5 - x * x / (4 * 480) + (i % 2 ? 0.3 : -0.3)) * scale});
    }
    const Outcome<DishFit> fit = fitDish(PointKind::Profile, points);
    QVERIFY2(std::holds_alternative<DishFit>(fit),
             std::holds_alternative<CheckMessage>(fit) ? std::get<CheckMessage>(fit).text.c_str() : "");
    const QStringList lines = [&] {
        QStringList all;
        for (const std::string &line : dishFitLines(std::get<DishFit>(fit), points))
            all << QString::fromStdString(line);
        return all;
    }();
    QVERIFY2(lines.join('\n').contains(said), qPrintable(lines.join('\n')));
}

QTEST_APPLESS_MAIN(TestDishFit)
#include "tst_dishfit.moc"

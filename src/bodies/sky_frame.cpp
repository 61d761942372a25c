/*
 * Builds the clocks, Earth rotation and observer position for a moment, and uses them to turn
 * directions between the catalogue's frame and the observer's sky. A frame is made whole once and
 * can then be moved to later moments, which reuses its matrix. Both paths set the clocks before
 * the observer's offset, because the offset depends on the rotation angle.
 */
#include "bodies/sky_frame.h"

#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "bodies/ephemeris.h"

namespace caelomap {
namespace {

constexpr double kMillisecondsPerDay = 86400000.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kUnixEpochMjd = 40587.0;  // 1970-01-01 00:00

// The observer's place in the catalogue's frame, au (on the ellipsoid,
// height 0, polar motion left out: a few metres).
SkyVector observerOffset(const SkyFrame& frame) {
    if (!frame.place) return {0, 0, 0};
    double pv[2][3];
    eraPvtob(frame.place->longitudeDeg * ERFA_DD2R, frame.place->latitudeDeg * ERFA_DD2R, 0, 0, 0,
             0, frame.earthRotationRad, pv);
    double rc2i[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) rc2i[i][j] = frame.celestialToIntermediate[i][j];
    double gcrs[3];
    // The position comes out in metres in the intermediate system; the transposed matrix, which is
    // its inverse, takes it back to the catalogue's frame.
    eraTrxp(rc2i, pv[0], gcrs);
    return {gcrs[0] / ERFA_DAU, gcrs[1] / ERFA_DAU, gcrs[2] / ERFA_DAU};
}

void setClocks(SkyFrame& frame, UtcMoment moment) {
    frame.moment = moment;
    frame.ut1 = ERFA_DJM0;
    // The day count stays apart from the large constant in ut1 to keep precision. Noon on
    // 1970-01-01 is 43200000 ms, half a day, so ut2 is 40587.5.
    frame.ut2 = kUnixEpochMjd +
                static_cast<double>(moment.time_since_epoch().count()) / kMillisecondsPerDay;
    frame.tt1 = frame.ut1;
    frame.tt2 = frame.ut2 + deltaTSeconds(moment) / kSecondsPerDay;
    frame.earthRotationRad = eraEra00(frame.ut1, frame.ut2);
}

}  // namespace

SkyFrame skyFrameOf(UtcMoment moment, const std::optional<GeoPlace>& place) {
    SkyFrame frame;
    frame.place = place;
    setClocks(frame, moment);
    // Without a place the matrix stays all zeros, and the observer's offset is zero too.
    if (place) {
        double rc2i[3][3];
        eraC2i00b(frame.tt1, frame.tt2, rc2i);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) frame.celestialToIntermediate[i][j] = rc2i[i][j];
    }
    frame.observerFromGeocentre = observerOffset(frame);
    return frame;
}

SkyFrame frameLater(const SkyFrame& frame, UtcMoment later) {
    SkyFrame moved = frame;
    setClocks(moved, later);
    moved.observerFromGeocentre = observerOffset(moved);
    return moved;
}

HorizonPosition horizonPositionOf(const SkyVector& direction, const SkyFrame& frame) {
    HorizonPosition position;
    if (!frame.place) return position;
    SkyVector cirs{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) cirs[i] += frame.celestialToIntermediate[i][j] * direction[j];
    double ra = 0;
    double dec = 0;
    eraC2s(cirs.data(), &ra, &dec);
    // Local rotation angle less right ascension, wrapped to -pi to pi: 350 + 20 - 30 degrees is
    // 340, which becomes -20, east of the meridian.
    const double hourAngle =
        eraAnpm(frame.earthRotationRad + frame.place->longitudeDeg * ERFA_DD2R - ra);
    double azimuth = 0;
    double altitude = 0;
    eraHd2ae(hourAngle, dec, frame.place->latitudeDeg * ERFA_DD2R, &azimuth, &altitude);
    position.altitudeDeg = altitude / ERFA_DD2R;
    position.azimuthDeg = azimuth / ERFA_DD2R;
    position.hourAngleRad = hourAngle;
    return position;
}

SkyDirection turnedWithTheSky(const SkyDirection& j2000, const SkyFrame& from, const SkyFrame& to) {
    double rc2i[3][3];
    double turned[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) rc2i[i][j] = from.celestialToIntermediate[i][j];
    // GCRS to CIRS, the turn about the CIP, back again.
    eraCr(rc2i, turned);
    // eraRz turns the axes, so the minus sign makes right ascension grow by the Earth's turn,
    // about 15 degrees for an hour.
    eraRz(-(to.earthRotationRad - from.earthRotationRad), turned);
    double direction[3];
    eraS2c(j2000.raRad, j2000.decRad, direction);
    double cirs[3];
    eraRxp(turned, direction, cirs);
    double back[3];
    eraTrxp(rc2i, cirs, back);
    SkyDirection out;
    eraC2s(back, &out.raRad, &out.decRad);
    // eraC2s can give a negative angle; -10 degrees becomes 350.
    out.raRad = eraAnp(out.raRad);
    return out;
}

SkyVector directionOf(double raRad, double decRad) {
    SkyVector v{};
    eraS2c(raRad, decRad, v.data());
    return v;
}

}  // namespace caelomap

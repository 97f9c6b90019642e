/*
 * Splits the browser's options from the command line and turns them, with the page's room or a
 * given window, into a canvas size. takeWebOptions() has to run first, since the sizing functions
 * read the WebOptions it fills. shapeFor() picks the shape, designFor() chooses portrait or
 * landscape from it, and canvasFor() or canvasForRoom() works out the pixels. The sizing functions
 * keep no state of their own between calls.
 */
#include "web/web_options.h"

#include <algorithm>
#include <cmath>

namespace web {

bool takeWebOptions(const std::vector<std::string>& args, WebOptions& out, std::vector<std::string>& rest,
                    std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--fast") {
            out.fast = true;
            continue;
        }
        std::string value;
        bool isOrientation = false;
        if (arg == "--orientation") {
            if (i + 1 >= args.size()) {
                error = "--orientation wants portrait, landscape or auto";
                return false;
            }
            value = args[++i];
            isOrientation = true;
        } else if (arg.rfind("--orientation=", 0) == 0) {
            value = arg.substr(std::string("--orientation=").size());
            isOrientation = true;
        }
        if (isOrientation) {
            if (value == "portrait") out.orientation = Orientation::Portrait;
            else if (value == "landscape") out.orientation = Orientation::Landscape;
            else if (value == "auto") out.orientation = Orientation::Auto;
            else {
                error = "--orientation wants portrait, landscape or auto, not '" + value + "'";
                return false;
            }
            continue;
        }
        if (arg == "--renderer") {
            const std::string name = i + 1 < args.size() ? args[++i] : "";
            if (name != "webgl" && name != "software") {
                error = "--renderer wants webgl or software, not '" + name + "'";
                return false;
            }
            out.softwareRenderer = name == "software";
            continue;
        }
        // Only noted here: the argument still goes to `rest`, and a value given separately follows
        // it there on the next round.
        if (arg == "--window" || arg.rfind("--window=", 0) == 0) out.hasWindow = true;
        rest.push_back(arg);
    }
    return true;
}

engine::Size designFor(const WebOptions& options, engine::Size window) {
    bool landscape = options.orientation == Orientation::Landscape;
    // A square shape, or the zero size of an unknown room, is not wider than tall and gives
    // portrait.
    if (options.orientation == Orientation::Auto) landscape = window.width > window.height;
    return landscape ? engine::Size{1024, 768} : engine::Size{768, 1024};
}

engine::Size shapeFor(const WebOptions& options, engine::Size window, const PageRoom& room) {
    if (options.hasWindow) return window;
    return room.known() ? room.area : engine::Size{0, 0};
}

float pixelRatioFor(const WebOptions& options, const PageRoom& room, engine::Size cssPixels) {
    // The test is negated so that a ratio that is not a number gives 1 too, as zero does.
    if (options.softwareRenderer || !(room.devicePixelRatio > 0)) return 1;
    float ratio = std::clamp(room.devicePixelRatio, 0.5f, kMaxPixelRatio);
    const float cap = room.deviceMemoryGiB > 0 && room.deviceMemoryGiB <= 2 ? kMaxCanvasPixels / 2 : kMaxCanvasPixels;
    const float pixels = cssPixels.width * cssPixels.height * ratio * ratio;
    // The pixel count grows with the square of the ratio, hence the root: 1024 x 1024 at ratio 3
    // is 9437184 pixels, the full cap is 4/9 of that, and the ratio drops to 2.
    if (pixels > cap) ratio *= std::sqrt(cap / pixels);
    return ratio;
}

engine::Size canvasForRoom(const WebOptions& options, const PageRoom& room, const engine::DesignFrame& frame) {
    const engine::Size design = engine::shownPart(frame, designFor(options, shapeFor(options, {}, room))).size;
    if (!room.known()) return {std::floor(design.width + 0.5f), std::floor(design.height + 0.5f)};
    const float ratio = pixelRatioFor(options, room, room.area);
    // Rounded down, so the cap holds.
    return {std::max(1.0f, std::floor(room.area.width * ratio + 0.001f)),
            std::max(1.0f, std::floor(room.area.height * ratio + 0.001f))};
}

engine::Size canvasFor(const WebOptions& options, engine::Size window, const engine::DesignFrame& frame) {
    const engine::Size design = engine::shownPart(frame, designFor(options, shapeFor(options, window, {}))).size;
    // Returning here also keeps a zero or negative window from shrinking the canvas to 1 x 1.
    if (!options.hasWindow || window.width <= 0 || window.height <= 0)
        return {std::floor(design.width + 0.5f), std::floor(design.height + 0.5f)};
    // The smaller scale keeps both sides inside the window: 768 x 1024 in 800 x 600 takes 0.586
    // rather than 1.04, giving 450 x 600.
    const float scale = std::min(window.width / design.width, window.height / design.height);
    return {std::max(1.0f, std::floor(design.width * scale + 0.5f)),
            std::max(1.0f, std::floor(design.height * scale + 0.5f))};
}

}  // namespace web

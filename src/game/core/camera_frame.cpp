/*
 * Scrolls one screen rectangle along a level and holds player bodies inside it. On the authority
 * each fixed step picks the leader and straggler, moves the centre, clamps the bodies, then times
 * how long the straggler has held the frame. A client instead runs the same _scroll_x from the
 * last server centre to get a predicted x, and clamp_rect builds the local player's bounds from
 * it. Pinning skips both paths. NaN stands for a centre not yet known, infinity for no lock.
 */
#include "game/core/camera_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/cached_cast.h"
#include "engine/physics/kinematic_body.h"
#include "engine/render/camera.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_body.h"
#include "game/core/players.h"
#include "game/core/role.h"

namespace tarvik {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

PlayerBody* body_of(Node* node) {
    return cached_cast<PlayerBody>(node);
}

float x_of(Node* node) {
    auto* t = cached_cast<Transformable>(node);
    return t ? t->global_position().x : 0.0f;
}

}  // namespace

CameraFrame::CameraFrame()
    : _right_lock(INF),
      _server_center(static_cast<float>(NaN), static_cast<float>(NaN)),
      _predicted_x(NaN),
      _factor_speed(NaN),
      _factor_delta(NaN) {
    add_to_group(GROUP);
    set_physics_process_priority(STEP_PRIORITY);
    set_physics_process(true);
}

void CameraFrame::bind(ClassBuilder<CameraFrame>& b) {
    b.property("look_ahead", &CameraFrame::look_ahead)
        .property("vertical_follow_speed", &CameraFrame::vertical_follow_speed)
        .property("vertical_offset", &CameraFrame::vertical_offset)
        .property("edge_margin", &CameraFrame::edge_margin)
        .property("limit_left", &CameraFrame::limit_left)
        .property("limit_top", &CameraFrame::limit_top)
        .property("limit_right", &CameraFrame::limit_right)
        .property("limit_bottom", &CameraFrame::limit_bottom)
        .property("straggler_delay", &CameraFrame::straggler_delay)
        .property("regroup_invincibility", &CameraFrame::regroup_invincibility)
        .property("frame_width", &CameraFrame::frame_width);
}

CameraFrame* CameraFrame::find(const SceneGraph& tree) {
    return cached_cast<CameraFrame>(tree.first_node_in_group(GROUP));
}

// --- The rectangle ----------------------------------------------------------------------------

Vector2 CameraFrame::half_size() const {
    // rect() calls half_size() back only when there is neither a pin nor a camera, so the two
    // cannot recurse endlessly.
    if (_pinned || _camera.get()) return rect().size * 0.5f;
    Vector2 view = Viewport::DEFAULT_VIEW_SIZE;
    if (SceneGraph* tree = graph()) view = tree->extension<Viewport>().view_size();
    const float width = frame_width > 0.0f ? frame_width : view.x;
    return Vector2(width, view.y) * 0.5f;
}

Vector2 CameraFrame::center() const {
    if (_pinned || _camera.get()) return rect().center();
    return global_position();
}

Rect2 CameraFrame::rect() const {
    // The camera is tested before the pin because follow_camera sets both. Each read is stored, so
    // once the camera is freed the pinned branch below returns the last view.
    if (const Camera* camera = _camera.get()) {
        const Rect2 view = camera->view_rect();
        _pinned_rect = {view.position - camera->offset(), view.size};
        return _pinned_rect;
    }
    if (_pinned) return _pinned_rect;
    const Vector2 half = half_size();
    return {global_position() - half, half * 2.0f};
}

Rect2 CameraFrame::clamp_rect() const {
    // Without a server centre there is nothing to predict from, so the shown rectangle serves.
    if (Role::of(this).is_authority() || std::isnan(_server_center.x)) return rect();
    const Vector2 half = half_size();
    const double x = std::isnan(_predicted_x) ? _server_center.x : _predicted_x;
    return {Vector2(static_cast<float>(x), _server_center.y) - half, half * 2.0f};
}

void CameraFrame::set_rect(Rect2 rect) {
    _camera = nullptr;
    _pinned = true;
    _pinned_rect = rect;
}

void CameraFrame::follow_camera(Camera* camera) {
    if (camera == nullptr) rect();  // keeps the last view
    _pinned = true;
    _camera = camera;
}

bool CameraFrame::is_following_camera() const {
    return _camera.get() != nullptr;
}

void CameraFrame::copy_limits(const Camera& camera) {
    limit_left = camera.limit_left;
    limit_top = camera.limit_top;
    limit_right = camera.limit_right;
    limit_bottom = camera.limit_bottom;
    set_global_position(camera.global_position());
}

// --- Scrolling --------------------------------------------------------------------------------

void CameraFrame::clear_right_lock() {
    _right_lock = INF;
}

CameraFrame::Tracked CameraFrame::_tracked() const {
    Tracked t;
    SceneGraph* tree = graph();
    if (!tree) return t;
    for (Transformable* player : Players::alive(*tree)) t.players.push_back(player);
    // With nobody alive the frame tracks the dead players rather than losing its target.
    if (t.players.empty()) {
        for (Transformable* player : Players::all(*tree)) t.players.push_back(player);
    }
    float sum_y = 0.0f;
    for (Node* player : t.players) {
        const Vector2 at = static_cast<Transformable*>(player)->global_position();
        // Strict comparisons: on equal x the earlier player in the group wins both roles.
        if (!t.leader || at.x > t.leader_x) {
            t.leader = player;
            t.leader_x = at.x;
        }
        if (!t.straggler || at.x < t.straggler_x) {
            t.straggler = player;
            t.straggler_x = at.x;
        }
        sum_y += at.y;
    }
    // The guard avoids dividing by zero when there are no players.
    if (!t.players.empty()) t.feet_y = sum_y / static_cast<float>(t.players.size());
    return t;
}

double CameraFrame::_max_x() const {
    const double half = half_size().x;
    // An infinite lock stays infinite after the subtraction, so the level limit then decides.
    return std::min(static_cast<double>(limit_right) - half, _right_lock - half);
}

double CameraFrame::_min_x() const {
    return static_cast<double>(limit_left) + half_size().x;
}

// The frame goes to the leader's target or to where the straggler sits edge_margin inside the left
// edge, whichever is less, and not behind `from`. With half width 320, leader 500 and straggler
// 100, the targets are 564 and 406, so a frame at 380 moves to 406.
double CameraFrame::_scroll_x(double from, double leader_x, double straggler_x) const {
    const double hold_x = straggler_x - edge_margin + half_size().x;
    const double x = std::max(from, std::min(leader_x + look_ahead, hold_x));
    const double min_x = _min_x();
    // The limits are applied last and so override `from`. The inner max keeps the bounds ordered
    // for std::clamp: in a level narrower than the frame the left limit wins.
    return std::clamp(x, min_x, std::max(min_x, _max_x()));
}

void CameraFrame::step(double delta) {
    const Tracked t = _tracked();
    if (t.players.empty()) return;
    const Vector2 half = half_size();
    const Vector2 current = global_position();

    // Starting from minus infinity drops the no-going-back rule, so a first or snapped step lands
    // directly on its target.
    const double x = _scroll_x(_initialised ? current.x : -INF, t.leader_x, t.straggler_x);
    const double target_y = t.feet_y + vertical_offset;
    double y = target_y;
    if (_initialised) {
        y = current.y + (target_y - current.y) * _follow_factor(delta);
    }
    const double top = static_cast<double>(limit_top) + half.y;
    // As with x, the top limit wins when the level is shorter than the frame.
    y = std::clamp(y, top, std::max(top, static_cast<double>(limit_bottom) - half.y));
    set_global_position(Vector2(static_cast<float>(x), static_cast<float>(y)));
    _initialised = true;

    if (SceneGraph* tree = graph()) {
        // Runs after the frame has moved, since clamp_body reads the new rectangle; dead players
        // are clamped too.
        for (Transformable* player : Players::all(*tree)) clamp_body(player);
    }

    // The straggler, not the level's end or a lock, is what stops the frame.
    const double hold_x = t.straggler_x - edge_margin + half.x;
    // With half width 320, leader 900 and straggler 200, the hold at 506 is short of 964, so the
    // straggler is holding. A lock at 800 caps the centre at 480, and the time does not count.
    const bool held = hold_x < t.leader_x + look_ahead && hold_x < _max_x();
    if (!held || t.leader == t.straggler) {
        _straggler_time = 0.0;
        return;
    }
    _straggler_time += delta;
    if (_straggler_time >= straggler_delay) {
        // Cleared even if regroup declines, so the next try comes after another full delay.
        _straggler_time = 0.0;
        regroup(t.straggler, t.leader, regroup_invincibility);
    }
}

double CameraFrame::_follow_factor(double delta) {
    if (vertical_follow_speed != _factor_speed || delta != _factor_delta) {
        _factor_speed = vertical_follow_speed;
        _factor_delta = delta;
        // The exponential makes the smoothing independent of step length: at speed 5, one step of
        // 0.1 s covers about 39% of the way, and so do two of 0.05 s.
        _factor = 1.0 - std::exp(-vertical_follow_speed * delta);
    }
    return _factor;
}

void CameraFrame::clamp_body(Node* body) {
    auto* node = cached_cast<Transformable>(body);
    if (!node) return;
    const Rect2 area = clamp_rect();
    const float left = area.position.x + static_cast<float>(edge_margin);
    const float right = area.end().x - static_cast<float>(edge_margin);
    const Vector2 at = node->global_position();
    // Bodies already within the margins keep their velocity and are not counted as clamped.
    if (at.x >= left && at.x <= right) return;
    const float target = at.x < left ? left : right;
    if (auto* kinematic = cached_cast<KinematicBody>(body)) {
        kinematic->move_and_collide(Vector2(target - at.x, 0.0f));
        // Sideways speed is dropped so the body stops pushing at the edge; vertical speed stays,
        // so a jump or fall goes on.
        kinematic->set_velocity(Vector2(0.0f, kinematic->velocity().y));
    } else {
        node->set_global_position(Vector2(target, at.y));
    }
    if (PlayerBody* player = body_of(body)) player->count_frame_clamp();
}

void CameraFrame::regroup(Node* player, Node* anchor, double invincibility) {
    PlayerBody* body = body_of(player);
    PlayerBody* anchor_body = body_of(anchor);
    auto* node = dynamic_cast<Transformable*>(player);
    // Every check comes before the first change, so a refused regroup leaves the player untouched.
    if (!body || !anchor_body || !node || player == anchor || !body->takes_input()) return;
    node->set_global_position(anchor_body->safe_position());
    if (auto* kinematic = dynamic_cast<KinematicBody*>(player)) kinematic->set_velocity({});
    body->start_invincibility(invincibility);
}

void CameraFrame::on_player_respawned(Node* player) {
    PlayerBody* body = body_of(player);
    SceneGraph* tree = graph();
    // Before the first placement there is nothing to correct, as the next authority step snaps
    // anyway.
    if (!body || !tree || !_initialised || x_of(player) >= left_edge()) return;
    Node* partner = nullptr;
    for (Transformable* other : Players::alive(*tree)) {
        if (other != player) {
            partner = other;
            break;
        }
    }
    if (!partner) {
        snap();
    } else if (Role::of(this).is_authority()) {
        regroup(player, partner, body->respawn_invincibility_time());
    }
}

void CameraFrame::_physics_process(double delta) {
    if (_pinned) return;
    if (Role::of(this).is_authority()) {
        step(delta);
    } else {
        _client_step();
    }
}

// --- Online -----------------------------------------------------------------------------------

CameraFrame::NetState CameraFrame::capture_net_state() const {
    return NetState{center(), _right_lock};
}

void CameraFrame::apply_net_state(const NetState& state) {
    set_global_position(state.position);
    _right_lock = state.right_lock;
    // Marks the frame as placed, so an authority step after this would scroll on from here instead
    // of snapping.
    _initialised = true;
}

void CameraFrame::apply_latest_state(const NetState& state) {
    // Kept apart from the shown position: this is the base for prediction, not what is drawn.
    _server_center = state.position;
}

void CameraFrame::predict_step(double local_x) {
    if (std::isnan(_server_center.x)) return;
    if (std::isnan(_predicted_x)) _predicted_x = _server_center.x;
    SceneGraph* tree = graph();
    if (!tree) return;
    const Tracked t = _tracked();
    if (t.players.empty()) return;
    Node* local = Players::local(*tree);
    double leader_x = -INF;
    double straggler_x = INF;
    for (Node* player : t.players) {
        // The caller's x replaces the local player's current one, which lets resync_prediction
        // replay past positions; the others count where they stand now.
        const double x = player == local ? local_x : x_of(player);
        leader_x = std::max(leader_x, x);
        straggler_x = std::min(straggler_x, x);
    }
    _predicted_x = _scroll_x(_predicted_x, leader_x, straggler_x);
}

void CameraFrame::restart_prediction() {
    // If no server centre has arrived this stays NaN, and predict_step does nothing.
    _predicted_x = _server_center.x;
}

void CameraFrame::resync_prediction(const std::vector<double>& local_xs) {
    restart_prediction();
    // Each replayed step starts from the previous result: from a server centre of 400, a lone
    // player at 350 then 360 gives 414, then 424.
    for (const double x : local_xs) predict_step(x);
}

void CameraFrame::_client_step() {
    SceneGraph* tree = graph();
    Node* local = tree ? Players::local(*tree) : nullptr;
    PlayerBody* body = body_of(local);
    if (!body || !body->is_predicted()) return;
    // Predict first, because clamp_body takes its bounds from the predicted x.
    predict_step(x_of(local));
    clamp_body(local);
}

}  // namespace tarvik

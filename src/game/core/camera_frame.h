// CameraFrame: the one screen rectangle of a level, shared by every player. Its position is the
// frame's centre in world pixels. Where the world decides (alone, on the room server) it scrolls
// forward with the leading player and never back, stops its right edge at the right lock, waits
// for a lagging player and then brings that player forward, and keeps every player inside it; on
// an online client it shows what the server sends and predicts its x for the local player. An
// owner may instead pin it to a rectangle or to a camera's view (test grounds, tools), which
// stops all of that. It joins the group "camera_frame" as soon as it exists.
//
// The frame knows no services: the level feeds it the locks, the respawns and the frame width.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

class CameraFrame : public Transformable {
    TARVIK_CLASS(CameraFrame, Transformable)

public:
    static constexpr const char* GROUP = "camera_frame";
    /// After every body of the step (0) and before the camera that shows it (101).
    static constexpr int STEP_PRIORITY = 100;
    static constexpr int DEFAULT_LIMIT = 10000000;

    /// What the snapshots carry of the frame: its centre and its right lock.
    struct NetState {
        Vector2 position;                                             ///< the centre, world px
        double right_lock = std::numeric_limits<double>::infinity();  ///< +infinity for none
    };

    CameraFrame();
    static void bind(ClassBuilder<CameraFrame>& b);

    /// The first member of the group "camera_frame" in the tree, or null.
    static CameraFrame* find(const SceneGraph& tree);

    // --- Settings -----------------------------------------------------------------------------
    /// How far the centre runs ahead of the leading player's x.
    double look_ahead = 64.0;
    /// Rate (per second) of the vertical smoothing.
    double vertical_follow_speed = 5.0;
    /// The centre's y target is the mean y of the tracked players plus this.
    double vertical_offset = -40.0;
    /// Kept between any player and either side edge; also how far the straggler holds.
    double edge_margin = 14.0;
    int limit_left = -DEFAULT_LIMIT;
    int limit_top = -DEFAULT_LIMIT;
    int limit_right = DEFAULT_LIMIT;
    int limit_bottom = DEFAULT_LIMIT;
    /// How long the rearmost player may hold the frame back before being regrouped.
    double straggler_delay = 4.0;
    double regroup_invincibility = 1.0;
    /// The shared frame width; 0 or less: the width of the view.
    float frame_width = 0.0f;

    // --- The rectangle ------------------------------------------------------------------------
    Vector2 center() const;
    Vector2 half_size() const;
    Rect2 rect() const;
    float left_edge() const { return rect().position.x; }
    float right_edge() const { return rect().end().x; }
    /// The rectangle players are kept in: rect() on the authority or before any server centre
    /// arrived; on a client the frame-sized rectangle around the predicted x.
    Rect2 clamp_rect() const;

    /// Pins the frame to `rect` and stops following a camera: the frame then neither moves
    /// itself nor clamps anyone.
    void set_rect(Rect2 rect);
    /// Pins rect() to the camera's view without its shake offset, read whenever it is asked,
    /// so the frame is never a step behind the view. Null, or the camera being freed, keeps
    /// the last view read.
    void follow_camera(Camera* camera);
    bool is_following_camera() const;
    bool is_pinned() const { return _pinned; }

    /// The camera's four scroll limits and its position become the frame's.
    void copy_limits(const Camera& camera);

    // --- Scrolling ----------------------------------------------------------------------------
    /// The world x that the right edge may not pass; +infinity for none.
    double right_lock() const { return _right_lock; }
    /// A go zone or arena locked the screen: the last lock wins.
    void set_right_lock(double x) { _right_lock = x; }
    /// Any zone cleared: the lock is lifted, whichever zone set it.
    void clear_right_lock();
    /// A player came back to life: a lone player behind the left edge brings the frame back
    /// to it, one with a living partner is brought to that partner (authority only).
    void on_player_respawned(Node* player);
    bool is_initialised() const { return _initialised; }
    /// The next authority step places the frame straight on the players.
    void snap() { _initialised = false; }
    /// One authority step (alone, on the room server); run by the frame's own fixed step.
    void step(double delta);

    /// Keeps one body inside clamp_rect() less the edge margin: a kinematic body moves there
    /// by a move that stops at its first contact, so a wall can stop it short.
    void clamp_body(Node* body);
    /// Moves `player` to the anchor's last safe position, still and invincible for a while;
    /// nothing for the anchor itself or a player without input (dead or driving).
    void regroup(Node* player, Node* anchor, double invincibility);

    // --- Online -------------------------------------------------------------------------------
    NetState capture_net_state() const;
    /// What a client shows: the interpolated centre and the newer sample's lock.
    void apply_net_state(const NetState& state);
    /// The newest centre a client received from its server (its lock is not needed).
    void apply_latest_state(const NetState& state);
    void predict_step(double local_x);
    void restart_prediction();
    void resync_prediction(const std::vector<double>& local_xs);
    Vector2 latest_server_center() const { return _server_center; }
    double predicted_x() const { return _predicted_x; }

protected:
    void _physics_process(double delta) override;

private:
    struct Tracked {
        std::vector<Node*> players;
        Node* leader = nullptr;
        Node* straggler = nullptr;
        float leader_x = 0.0f;
        float straggler_x = 0.0f;
        float feet_y = 0.0f;
    };
    Tracked _tracked() const;
    double _max_x() const;
    double _min_x() const;
    /// Step 5 of the authority step: the scrolled centre x from `from` (or from nowhere).
    double _scroll_x(double from, double leader_x, double straggler_x) const;
    void _client_step();
    /// The share of the way to its target the frame's y moves in a step of `delta`.
    double _follow_factor(double delta);

    bool _pinned = false;
    mutable Rect2 _pinned_rect;  ///< also the last view read from a followed camera
    Ref<Camera> _camera;
    double _right_lock;
    bool _initialised = false;
    double _straggler_time = 0.0;
    Vector2 _server_center;
    double _predicted_x;
    /// The last follow factor and what it was worked out from: the step and the speed are
    /// the same step after step, and the exponential is worth keeping.
    double _factor_speed;
    double _factor_delta;
    double _factor = 0.0;
};

}  // namespace tarvik

package quillmar;

import java.util.ArrayList;
import java.util.List;

/**
 * The game's host in a desktop Java VM, for tests: the methods a phone's activity offers
 * the game (banner, interstitial, rewarded video, more games, quit, vibration), each of
 * which only records that it was called. It answers rewarded videos as the game's
 * {@code --host-video} says: "reward" at once, "none" never, and "late" only after the
 * game has moved on, at its next call to the host, from a thread of the host's own as a
 * phone's video player would.
 *
 * <p>Plain Java, no Android class: on a phone the activity has the same methods and
 * answers through the same native method.
 */
public class RecordingHost {
    /**
     * The way back into the game, registered by the game's JNI host: queues a message to
     * the named object's method with one string argument, delivered on the game's thread
     * at its next frame. Any thread may call it.
     */
    public static native void SendMessage(String object, String method, String argument);

    private final String callbackObject;
    private final String videoAnswer;
    private final List<String> calls = new ArrayList<>();
    private final List<String> answers = new ArrayList<>();
    private boolean answerOwed;
    /** A method that throws instead of recording, to try the game's handling of it. */
    public volatile String throwIn = "";

    /**
     * @param callbackObject the game object the answers are addressed to
     * @param videoAnswer "reward", "none" or "late"
     */
    public RecordingHost(String callbackObject, String videoAnswer) {
        if (!videoAnswer.equals("reward") && !videoAnswer.equals("none") && !videoAnswer.equals("late"))
            throw new IllegalArgumentException("video answer must be reward, none or late, not " + videoAnswer);
        this.callbackObject = callbackObject;
        this.videoAnswer = videoAnswer;
    }

    /** Every call so far, oldest first, as "ShowBanner(1)". */
    public synchronized String[] calls() {
        return calls.toArray(new String[0]);
    }

    /** Every answer sent so far, oldest first, as "VideoRewardCallBack(\"\")" ("... late"). */
    public synchronized String[] answers() {
        return answers.toArray(new String[0]);
    }

    public void ShowBanner(int num) {
        record("ShowBanner(" + num + ")");
    }

    public void VisableBanner(int num) {
        record("VisableBanner(" + num + ")");
    }

    public void ShowChaPing() {
        record("ShowChaPing()");
    }

    public void ShowVideo() {
        record("ShowVideo()");
        switch (videoAnswer) {
            case "reward":
                answer("VideoRewardCallBack", "", false);
                break;
            case "late":
                synchronized (this) {
                    answerOwed = true;
                }
                break;
            default:
                break;
        }
    }

    public void OppoMoreGame() {
        record("OppoMoreGame()");
    }

    public void OutGame(int code) {
        record("OutGame(" + code + ")");
    }

    public void createVibrator(int milliseconds) {
        record("createVibrator(" + milliseconds + ")");
    }

    private void record(String call) {
        if (!throwIn.isEmpty() && call.startsWith(throwIn + "("))
            throw new IllegalStateException("the host refuses " + call);
        boolean late;
        synchronized (this) {
            late = answerOwed;
            answerOwed = false;
        }
        if (late) {
            // The video of an earlier request ends only now, on the player's thread.
            Thread player = new Thread(() -> answer("VideoRewardCallBack", "", true), "video player");
            player.start();
            try {
                player.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        synchronized (this) {
            calls.add(call);
        }
    }

    private void answer(String method, String argument, boolean late) {
        synchronized (this) {
            answers.add(method + "(\"" + argument + "\")" + (late ? " late" : ""));
        }
        SendMessage(callbackObject, method, argument);
    }
}

package pegloom.jnitest;

import java.util.ArrayList;
import java.util.List;

/** What the test host's methods were called with, in order, for the native test to read back. */
public final class Recorder {
    static {
        System.loadLibrary("pegloom_jni_test");
    }

    private static final List<String> calls = new ArrayList<>();
    private static String lastThread = "";

    private Recorder() {}

    /** Loads the bridge library (the class's first use does) and forgets every call. */
    public static synchronized void reset() {
        calls.clear();
        lastThread = "";
    }

    /** One line: the method, then each argument: texts quoted with non-ASCII as UTF-16 escapes. */
    public static synchronized void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method);
        for (Object arg : args) line.append(' ').append(describe(arg));
        calls.add(line.toString());
        lastThread = Thread.currentThread().getName();
    }

    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    public static synchronized String lastThread() {
        return lastThread;
    }

    private static String describe(Object arg) {
        if (!(arg instanceof String)) return String.valueOf(arg);
        StringBuilder text = new StringBuilder("\"");
        for (char c : ((String) arg).toCharArray()) {
            if (c >= 0x20 && c < 0x7f) {
                text.append(c);
            } else {
                text.append(String.format("\\u%04x", (int) c));
            }
        }
        return text.append('"').toString();
    }
}

package com.corvanmills.zuvihaven;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import zuvi.runtime.Bridge;

/** Stands in for the host layer: it records each call, and answers or throws as the test has said. */
public final class GameManager {
  private static final GameManager instance = new GameManager();
  private static final StringBuilder calls = new StringBuilder();
  private static final Map<String, String> answers = new HashMap<>();
  private static final Set<String> failing = new HashSet<>();
  private static final List<WeakReference<String>> texts = new ArrayList<>();

  public static GameManager getInstance() { return "null".equals(answers.get("getInstance")) ? null : instance; }

  public void initSdk(String data) { record("initSdk", data); }
  public void login(String data) { record("login", data); }
  public boolean isLoggedIn() { return Boolean.parseBoolean(record("isLoggedIn")); }
  public void logout(String data) { record("logout", data); }
  public void requestPushAuthorization(String data) { record("requestPushAuthorization", data); }
  public void onLanguageChanged(String data) { record("onLanguageChanged", data); }
  public void localize(String key, String value) { record("localize", key, value); }
  public String getDeviceUuid() { return record("getDeviceUuid"); }
  public void copyToClipboard(String text) { record("copyToClipboard", text); }
  public String getClipboardText() { return record("getClipboardText"); }
  public int getBottomHeight() { return number(record("getBottomHeight")); }
  public int getNotchHeight() { return number(record("getNotchHeight")); }
  public void onTrackEvent(String type, String name, String info) { record("onTrackEvent", type, name, info); }
  public void reportNetworkMetricsWithMessage(String line) { record("reportNetworkMetricsWithMessage", line); }
  public static String getSystemInfo() { return record("getSystemInfo"); }
  public static String getSdkVersion() { return record("getSdkVersion"); }
  public static int getKeyboardHeight() { return number(record("getKeyboardHeight")); }
  public static void NotificationMessage(int id, String message, int delay, int kind, String app, boolean repeat) {
    record("NotificationMessage", id, message, delay, kind, app, repeat);
  }

  // The rest is for the tests.
  public static void answer(String method, String answer) { answers.put(method, answer); }
  public static void fail(String method) { failing.add(method); }
  public static int countCodePoints(String text) { return text.codePointCount(0, text.length()); }

  /** Each call ends with the record separator. */
  public static String takeCalls() {
    String taken = calls.toString();
    calls.setLength(0);
    return taken;
  }

  /** How many of the texts that were passed in are still held by someone. */
  public static int countHeldTexts() {
    System.gc();
    return (int) texts.stream().filter(text -> text.get() != null).count();
  }

  public static void sendFromAnotherThread(String object, String method, String text) throws InterruptedException {
    Thread sender = new Thread(() -> Bridge.sendMessage(object, method, text));
    sender.start();
    sender.join();
  }

  private static String record(String method, Object... arguments) {
    for (Object argument : arguments) {
      if (argument instanceof String text) texts.add(new WeakReference<>(text));
    }
    calls.append(method).append(Arrays.toString(arguments)).append('\u001e');
    if (failing.contains(method)) throw new IllegalStateException("out of order");
    return answers.get(method);
  }

  private static int number(String answer) { return answer == null ? 0 : Integer.parseInt(answer); }
}

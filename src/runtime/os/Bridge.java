package zuvi.runtime;

/** The Java side's way to the runtime, which binds the method when it starts the virtual machine. */
public final class Bridge {
  private Bridge() {}

  /** From any thread: hands a text to a method of a scene object, at the start of the next frame. */
  public static native void sendMessage(String objectName, String methodName, String text);
}

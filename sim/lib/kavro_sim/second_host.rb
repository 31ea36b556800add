# frozen_string_literal: true

require "rbconfig"
require "tmpdir"
require "fileutils"

module KavroSim
  # Another host running beside the one under test: the other end of user
  # messages between hosts, and a main window that get_other_main_windows
  # lists. Its main frame has the host's frame class and its executable is
  # SketchUp.exe; whatever value it is sent it sends straight back to the
  # sender, with the same id.
  #
  # On the substitute it is a simulated process: its frame records the
  # records it is sent (received) and sends each record back as it came. On
  # real Win32 it is a second process, Ruby started under the name
  # SketchUp.exe, which builds its own desktop, loads the extension and
  # sends every value its observer receives back with send_user_message.
  #
  # @example A value sent to the other host, and heard back
  #   echo = Object.new
  #   def echo.swo_on_user_message(_sender, id, value)
  #     (@heard ||= []) << [id, value]
  #   end
  #   def echo.heard
  #     @heard
  #   end
  #   other = KavroSim::SecondHost.start
  #   observing(echo) { KAVRO::Sketchup.send_user_message(other.main_window, 7, [1, "two"]) }
  #   echo.heard   # => [[7, [1, "two"]]]
  #   other.stop
  class SecondHost
    # The version the second host runs.
    VERSION = "21.0.391"
    # The path of its executable.
    EXECUTABLE = "C:\\Program Files\\SketchUp\\SketchUp 2021\\SketchUp.exe"
    # Its main window's caption.
    CAPTION = "Untitled - SketchUp Pro 2021"
    # How long the second process may take to show its frame.
    START_SECONDS = 120

    # The second host's main frame (nil once stopped).
    # @example
    #   other = KavroSim::SecondHost.start
    #   KAVRO::Sketchup.get_other_main_windows.include?(other.main_window)   # => true
    #   other.stop
    # @return [Integer, nil]
    attr_reader :main_window

    # The second host's process.
    # @example
    #   other = KavroSim::SecondHost.start
    #   KavroSim.thread_process(other.main_window).last == other.process_id   # => true
    #   other.stop
    # @return [Integer]
    attr_reader :process_id

    # Starts a second host and answers it once its frame is up.
    # @example
    #   other = KavroSim::SecondHost.start
    #   KavroSim.text(other.main_window)   # => "Untitled - SketchUp Pro 2021"
    #   other.stop
    # @return [SecondHost]
    # @raise [RuntimeError] when a second host process shows no frame within START_SECONDS
    def self.start
      new.tap(&:start)
    end

    # @api private
    def start
      if KavroSim.capability?(:simulated_processes)
        start_simulated
      else
        start_process
      end
      self
    end

    # The records the frame was sent: [[id, sender, record bytes], ...]
    # (substitute only).
    # @example (substitute only)
    #   other = KavroSim::SecondHost.start
    #   KAVRO::Sketchup.send_user_message(other.main_window, 7, "hello")
    #   other.received.map { |id, sender, _| [id, sender == main_window] }   # => [[7, true]]
    #   other.stop
    # @return [Array<Array(Integer, Integer, String)>]
    # @raise [NotImplementedError] on real Win32, where the second host is another process
    def received
      raise NotImplementedError, "a second host process keeps what it receives to itself" unless @simulated

      KavroSim.user_messages(@main_window)
    end

    # Closes the second host: its frame goes, and on real Win32 its process
    # ends (waited for).
    # @example
    #   other = KavroSim::SecondHost.start
    #   frame = other.main_window
    #   other.stop
    #   KavroSim.window?(frame)   # => false
    # @return [nil]
    def stop
      if @simulated
        KavroSim.destroy_window(@main_window) if KavroSim.window?(@main_window)
      elsif @pid
        KavroSim.post_message(@main_window, WM_CLOSE) if KavroSim.window?(@main_window)
        wait_for_exit
      end
      @main_window = nil
    end

    private

    def start_simulated
      @simulated = true
      @process_id = KavroSim.create_process(EXECUTABLE)
      x, y, = Desktop::FRAME_RECT
      @main_window = KavroSim.create_window(Desktop::FRAME_CLASS, CAPTION,
                                            style: WS_OVERLAPPEDWINDOW | WS_VISIBLE, x: x + 30, y: y + 30,
                                            width: 800, height: 600, process: @process_id)
      KavroSim.watch_user_messages(@main_window, true)
    end

    # Ruby's own executable copied under the host's name; Ruby finds its
    # library beside its DLL, which the copy loads through PATH.
    def start_process
      dir = File.join(Dir.tmpdir, "kavro-second-host")
      FileUtils.mkdir_p(dir)
      exe = File.join(dir, "SketchUp.exe")
      FileUtils.cp(RbConfig.ruby, exe) unless File.exist?(exe) && File.size(exe) == File.size(RbConfig.ruby)
      build = ENV.fetch("KAVRO_BUILD_DIR")
      lib = File.expand_path("..", __dir__)
      env = { "PATH" => [RbConfig::CONFIG["bindir"], ENV["PATH"]].compact.join(File::PATH_SEPARATOR) }
      reader, writer = IO.pipe
      @pid = Process.spawn(env, exe, "--disable-gems", "-I#{build}", "-I#{lib}",
                           File.join(__dir__, "second_host_main.rb"), out: writer, err: File::NULL, in: File::NULL)
      writer.close
      # A thread waits for the line: pipes cannot be waited on with a
      # timeout everywhere.
      line = nil
      waiter = Thread.new { line = reader.gets }
      waiter.join(START_SECONDS) || waiter.kill
      reader.close
      raise "the second host did not start" unless line =~ /\Ahost (\d+) (\d+)/

      @main_window = Integer(Regexp.last_match(1))
      @process_id = Integer(Regexp.last_match(2))
    end

    def wait_for_exit
      deadline = Time.now + 30
      until Process.wait(@pid, Process::WNOHANG)
        if Time.now > deadline
          Process.kill(:KILL, @pid)
          Process.wait(@pid)
          break
        end
        sleep 0.05
      end
      @pid = nil
    end
  end
end
